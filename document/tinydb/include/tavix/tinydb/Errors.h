#pragma once
// The engine's one error type. Messages are the engine's English texts with the
// name concerned (table, field, index or file) in the place of '%s'.

#include "tavix/core/Errors.h"

#include <string>
#include <string_view>

namespace tavix::tinydb {

class EDatabaseError : public tavix::ETavixError {
public:
    using tavix::ETavixError::ETavixError;
};

// The user cancelled the password dialog: the operation ends and nothing is
// shown to the user.
class EAbort : public EDatabaseError {
public:
    EAbort() : EDatabaseError("Operation aborted") {}
};

// Replaces the first '%s' of the message by the name.
std::string FormatMessage(std::string_view message, std::string_view name);
[[noreturn]] void DatabaseError(std::string_view message);
[[noreturn]] void DatabaseError(std::string_view message, std::string_view name);

// The engine's message texts.
namespace msg {
inline constexpr std::string_view CannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view InvalidDatabaseFile = "Database file '%s' is a invalid TinyDB";
inline constexpr std::string_view InvalidDatabaseName = "Invalid database name '%s'";
inline constexpr std::string_view VersionNotCompatible = "Version 1.00 is not compatible";
inline constexpr std::string_view VersionTooHigh = "Version of database file is too High";
inline constexpr std::string_view InvalidTableName = "Invalid table name '%s'";
inline constexpr std::string_view InvalidIndexName = "Invalid index name '%s'";
inline constexpr std::string_view InvalidFieldName = "Invalid field name '%s'";
inline constexpr std::string_view TooManyTables = "Too many tables";
inline constexpr std::string_view TooManyFields = "Too many fields";
inline constexpr std::string_view TooManyIndexes = "Too many indexes";
inline constexpr std::string_view FieldNameExpected = "Field name expected";
inline constexpr std::string_view UnsupportedFieldType = "Field '%s' is of an unsupported type";
inline constexpr std::string_view InvalidFieldSize = "Invalid field size";
inline constexpr std::string_view DuplicateFieldName = "Duplicate field name '%s'";
inline constexpr std::string_view DuplicateAutoInc = "Duplicate AutoInc field";
inline constexpr std::string_view DuplicateTableName = "Duplicate table name '%s'";
inline constexpr std::string_view DuplicateIndexName = "Duplicate index name '%s'";
inline constexpr std::string_view DuplicatePrimaryIndex = "Duplicate primary index";
inline constexpr std::string_view FailCreateIndex = "Fail to create index";
inline constexpr std::string_view TableNotFound = "Table '%s' not found";
inline constexpr std::string_view FieldNotFound = "Field '%s' not found";
inline constexpr std::string_view InvalidUniqueValue = "Invalid unique field value '%s'";
inline constexpr std::string_view LockTimeOut = "Wait for unlock time out";
inline constexpr std::string_view GeneralError = "General error";
inline constexpr std::string_view ClosedDatabase =
    "Cannot perform this operation on a closed database";
// Texts of this build for what the format leaves unchecked or unsupported.
inline constexpr std::string_view DamagedFile = "Database file '%s' is damaged: ";
inline constexpr std::string_view CompressModuleNotFound =
    "Compression algorithm module '%s' not found";
inline constexpr std::string_view EncryptModuleNotFound =
    "Encryption algorithm module '%s' not found";
inline constexpr std::string_view DamagedData = "The %s data of a field are damaged";
inline constexpr std::string_view InUse = "Database file '%s' is in use by another program";
inline constexpr std::string_view ReadOnlyDatabase = "Database file '%s' is open read-only";
inline constexpr std::string_view FileTooLarge = "Database file '%s' would grow beyond 2 GB";
inline constexpr std::string_view TableChanged =
    "Table '%s' was changed through another table object and has been read again";
inline constexpr std::string_view CannotWriteFile = "Cannot write file %s";
inline constexpr std::string_view CannotCreateFile = "Cannot create file %s";
// Filter expressions.
inline constexpr std::string_view InvalidFilterChar = "Invalid filter expression character: '%s'";
inline constexpr std::string_view UnterminatedString = "Unterminated string constant";
inline constexpr std::string_view UnterminatedFieldName = "Unterminated field name";
inline constexpr std::string_view OpenParenExpected = "'(' expected but %s found";
inline constexpr std::string_view InListEmpty = "IN predicate list may not be empty";
inline constexpr std::string_view CloseOrCommaExpected = "')' or ',' expected but %s found";
inline constexpr std::string_view CloseParenExpected = "')' expected but %s found";
inline constexpr std::string_view ExpressionExpected = "Expression expected but %s found";
inline constexpr std::string_view FilterTerminated = "Filter expression incorrectly terminated";
inline constexpr std::string_view TypeMismatch = "Type mismatch in expression";
inline constexpr std::string_view InvalidFloat = "'%s' is not a valid floating point value";
// Cursor, database component and sessions.
inline constexpr std::string_view NoRecords = "No records";
inline constexpr std::string_view BookmarkNotFound = "Bookmark not found";
inline constexpr std::string_view DatabaseNameMissing = "Database name missing";
inline constexpr std::string_view DatabaseOpen =
    "Cannot perform this operation on an open database";
inline constexpr std::string_view DuplicateDatabaseName = "Duplicate database name '%s'";
inline constexpr std::string_view AccessDenied = "Access denied";
inline constexpr std::string_view ReadOnlyComponent = "Cannot modify a read-only database";
inline constexpr std::string_view InvalidSessionName = "Invalid session name %s";
inline constexpr std::string_view SessionNameMissing = "Session name missing";
inline constexpr std::string_view SessionActive =
    "Cannot perform this operation on an active session";
inline constexpr std::string_view DuplicateSessionName = "Duplicate session name '%s'";
inline constexpr std::string_view AutoSessionNameOn =
    "Cannot modify SessionName while AutoSessionName is enabled";
inline constexpr std::string_view DataSetClosed =
    "Cannot perform this operation on a closed dataset";
inline constexpr std::string_view DataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr std::string_view NotEditing = "Dataset not in edit or insert mode";
inline constexpr std::string_view DataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr std::string_view FieldTypeMismatch = "Type mismatch for field '%s'";
inline constexpr std::string_view CircularDataLink = "Circular datalinks are not allowed";
inline constexpr std::string_view NoIndexActive = "No index currently active";
inline constexpr std::string_view CompactFailed = "Cannot compact database file %s";
} // namespace msg

} // namespace tavix::tinydb
