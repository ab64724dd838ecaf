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

// Replaces the first '%s' of the message by the name.
std::string FormatMessage(std::string_view message, std::string_view name);
[[noreturn]] void DatabaseError(std::string_view message);
[[noreturn]] void DatabaseError(std::string_view message, std::string_view name);

// The engine's message texts.
namespace msg {
inline constexpr std::string_view CannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view InvalidDatabaseFile = "Database file '%s' is a invalid TinyDB";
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
inline constexpr std::string_view CodecNotSupported =
    "Database file '%s' uses compression or encryption, which this program does not support";
inline constexpr std::string_view InUse = "Database file '%s' is in use by another program";
inline constexpr std::string_view ReadOnlyDatabase = "Database file '%s' is open read-only";
inline constexpr std::string_view FileTooLarge = "Database file '%s' would grow beyond 2 GB";
inline constexpr std::string_view TableChanged =
    "Table '%s' was changed through another table object and has been read again";
inline constexpr std::string_view CannotWriteFile = "Cannot write file %s";
inline constexpr std::string_view CannotCreateFile = "Cannot create file %s";
} // namespace msg

} // namespace tavix::tinydb
