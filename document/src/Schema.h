#pragma once
// The stored layout of every document table: one descriptor per table (name,
// columns with kind and size, index), and the bindings of record members to
// columns, so that reading and writing a record is written once.

#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Format.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tavix {

namespace docschema {
inline constexpr uint8_t S = tinydb::ftString;
inline constexpr uint8_t I = tinydb::ftInteger;
inline constexpr uint8_t B = tinydb::ftBoolean;
inline constexpr uint8_t F = tinydb::ftFloat;
inline constexpr uint8_t BLOB = tinydb::ftBlob;
inline constexpr uint8_t MEMO = tinydb::ftMemo;
} // namespace docschema

struct TColumnDef {
    const char* Name;
    uint8_t Type;
    int Size = 0; // a text column's characters
};

// The longest GB18030 form of one character.
inline constexpr int kGb18030MaxCharBytes = 4;
// The bytes the file gives a text column of that many characters.
int StoredTextBytes(int characters);

struct TTinydbTavixFile::TSchema {
    TSchema(std::string name, std::vector<TColumnDef> columns, std::string indexName = {},
            uint8_t indexOptions = 0, std::vector<std::string> indexFields = {})
        : Name(std::move(name)), Columns(std::move(columns)), IndexName(std::move(indexName)),
          IndexOptions(indexOptions), IndexFields(std::move(indexFields)) {}
    std::string Name;
    std::vector<TColumnDef> Columns;
    std::string IndexName;
    uint8_t IndexOptions = 0;
    std::vector<std::string> IndexFields;
};
using TSchema = TTinydbTavixFile::TSchema;

// The thirteen base tables of a new document, in creation order.
const std::vector<TSchema>& BaseSchemas();
// A schema by table name (base and later tables); raises for an unknown name.
const TSchema& SchemaOf(const std::string& name);
// The two-column time/value layout under a given name.
TSchema TimeDataSchema(const std::string& name);
// The extended rate-history layout under a given name.
TSchema FlowHistorySchema(const std::string& name);

// A record member bound to a column.
template <class R>
using TMember = std::variant<std::string R::*, int R::*, double R::*, bool R::*>;
template <class R>
struct TBind {
    const char* Column;
    TMember<R> Member;
};

} // namespace tavix
