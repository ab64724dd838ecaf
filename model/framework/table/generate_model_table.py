#!/usr/bin/python3
"""Generates the compiled model table, the factory's creators and its self-test
from the model table.

    generate_model_table.py --table models.tsv --families families.tsv
                            --names model_names_zh.tsv [--table-out DIR]
                            [--factory-out DIR] [--list-built]
    --table-out DIR    DIR/ModelTableEntries.cpp   the rows, in table order
                       DIR/ModelTableIndex.cpp     the registered keys, sorted
                       DIR/ModelTablePythonIds.cpp the created rows by Python
                                                   identifier, theta1 and type
                       (constant data of the model framework: no code runs to
                       build them, so they compile in a second)
    --factory-out DIR  DIR/ModelCreators_<f>.cpp   one per built family: its creators
                       DIR/ModelCreatorTable.cpp   each row's creator, by row
                       DIR/ModelTableSelfTest.cpp  the generated GoogleTest self-test
    --list-built       prints the built families, separated by ";" (for CMake)

The display name of a row's class comes from the names table (the Chinese names
of the member tables), so that the families take their whole identity (class,
code, Python identifier, name) from the compiled table.

A family may be switched on row by row: the creators and the self-test cover
its built rows, and a built row whose class the family's library lacks fails
the build.

The python_id cell holds the identifier ("|" between the two of a transient
dual-porosity row) and, after blanks, what the Python side needs to tell rows of
one identifier apart: "type=N" (BasicPar "type"; 0 when absent) and
"numerical" (the numerical models of the Python side answer it). BasicPar
"theta1" is the wedge's angle of letter 8 (E 120, F 90, G 60, H 30), else 90.
The created rows answer the Python road by (identifier, theta1, type); two
created rows on one key fail the run.

A file is rewritten only when its text changes, so that an edit of one family's
rows does not rebuild the rest. Any fault in the tables (a duplicate key, a class
listed twice, an unknown family, a malformed code or identifier, two created rows
on one Python key, a built class without a name) stops the run with a message naming the line, and so
fails the build.
"""
import argparse
import collections
import os
import re
import sys

COLUMNS = ['code', 'class', 'family', 'subsystem', 'parent', 'python_id', 'param_codes',
           'flow_segment', 'status', 'declares', 'built', 'note']
STATUSES = {'active': 'Active', 'masked': 'Masked', 'noclass': 'NoClass', 'shadowed': 'Shadowed'}
# The suffixes that disable a code: it then matches only the same text.
SUFFIXES = ('(屏蔽)', '（屏蔽）', '(未提供)', '（未提供）', '(弃用)', '（弃用）')
PLAIN_CODE = re.compile(r'[A-Z0-9]{3,13}')
CLASS_NAME = re.compile(r'T[A-Za-z][A-Za-z0-9_]*')
FAMILY_NAME = re.compile(r'[A-Za-z][A-Za-z0-9_]*')
PARAM_CODE = re.compile(r'[0-9]+\.[0-9]+')
PYTHON_ID = re.compile(r'[A-Za-z_]{18,33}[A-Za-z0-9_]')
PYTHON_ATTRIBUTE = re.compile(r'type=([0-9]+)|numerical')
# BasicPar "theta1" by letter 8 of the code: the wedges' angles.
WEDGE_THETA1 = {'E': 120, 'F': 90, 'G': 60, 'H': 30}


class TableError(Exception):
    pass


def fold(code):
    """The factory's key: the third letter becomes A unless it is G."""
    if len(code) >= 3 and code[2] != 'G':
        return code[:2] + 'A' + code[3:]
    return code


def split_code(code):
    for suffix in SUFFIXES:
        if code.endswith(suffix):
            return code[:-len(suffix)], suffix
    return code, ''


def python_fields(cell, where):
    """(identifiers, type, numerical) of a python_id cell."""
    if not cell:
        return [], 0, False
    parts = cell.split()
    ids = parts[0].split('|')
    if not all(PYTHON_ID.fullmatch(i) for i in ids):
        raise TableError(f'{where}: malformed Python model identifier "{parts[0]}"')
    kind, numerical = 0, False
    for attribute in parts[1:]:
        match = PYTHON_ATTRIBUTE.fullmatch(attribute)
        if not match:
            raise TableError(f'{where}: unknown Python attribute "{attribute}"')
        if match.group(1) is not None:
            kind = int(match.group(1))
        else:
            numerical = True
    return ids, kind, numerical


def theta1(code):
    return WEDGE_THETA1.get(code[7], 90) if len(code) > 7 else 90


def read_tsv(path, columns, count=None):
    """Rows as dicts with their line numbers; comments and blank lines skipped.
    With columns, the first other line must name them; without, every line is a
    row of count cells (row['cells'])."""
    rows = []
    header = None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            cells = line.split('\t')
            if columns is None:
                if len(cells) != count:
                    raise TableError(f'{path}:{number}: {len(cells)} columns, {count} expected')
                rows.append({'cells': cells, 'line': f'{path}:{number}'})
                continue
            if header is None:
                if cells != columns:
                    raise TableError(f'{path}:{number}: the columns must be {" ".join(columns)}')
                header = cells
                continue
            if len(cells) != len(columns):
                raise TableError(f'{path}:{number}: {len(cells)} columns, {len(columns)} expected')
            row = dict(zip(columns, cells))
            row['line'] = f'{path}:{number}'
            rows.append(row)
    if columns is not None and header is None:
        raise TableError(f'{path}: no column line')
    return rows


def load(table_path, families_path):
    families = {}
    for row in read_tsv(families_path, ['family', 'subsystem']):
        if not FAMILY_NAME.fullmatch(row['family']) or not row['subsystem'].isdigit():
            raise TableError(f'{row["line"]}: bad family line')
        if row['family'] in families:
            raise TableError(f'{row["line"]}: family {row["family"]} listed twice')
        families[row['family']] = int(row['subsystem'])

    rows = read_tsv(table_path, COLUMNS)
    keys = {}
    classes = {}
    built_of = {}
    for row in rows:
        where = row['line']
        code, status, cls, family = row['code'], row['status'], row['class'], row['family']
        if status not in STATUSES:
            raise TableError(f'{where}: unknown status "{status}"')
        plain, suffix = split_code(code)
        if not PLAIN_CODE.fullmatch(plain):
            raise TableError(f'{where}: malformed model code "{code}"')
        if (status == 'masked') != bool(suffix):
            raise TableError(f'{where}: a code with a disabling suffix is "masked", and only such a code')
        if fold(code) != code:
            raise TableError(f'{where}: "{code}" can never be matched: the factory folds its third letter')
        if row['built'] not in ('yes', 'no'):
            raise TableError(f'{where}: built must be "yes" or "no"')
        if status == 'noclass':
            if cls != '-' or family != '-' or row['subsystem'] != '-' or row['built'] != 'no':
                raise TableError(f'{where}: a code without a class has "-" for class, family, subsystem')
        else:
            if not CLASS_NAME.fullmatch(cls):
                raise TableError(f'{where}: malformed class name "{cls}"')
            if cls in classes:
                raise TableError(f'{where}: class {cls} already listed at {classes[cls]}')
            classes[cls] = where
            if family not in families:
                raise TableError(f'{where}: unknown family "{family}"')
            if str(families[family]) != row['subsystem']:
                raise TableError(f'{where}: family {family} belongs to subsystem {families[family]}')
            if row['built'] == 'yes':
                built_of.setdefault(family, where)
        if row['parent'] and not all(CLASS_NAME.fullmatch(p) for p in row['parent'].split(',')):
            raise TableError(f'{where}: malformed parent "{row["parent"]}"')
        row['ids'], row['type'], row['numerical'] = python_fields(row['python_id'], where)
        if row['param_codes'] and not all(PARAM_CODE.fullmatch(p) for p in row['param_codes'].split(',')):
            raise TableError(f'{where}: malformed parameter code list "{row["param_codes"]}"')
        if row['declares'] and not PLAIN_CODE.fullmatch(split_code(row['declares'])[0]):
            raise TableError(f'{where}: malformed declared code "{row["declares"]}"')
        if status == 'shadowed':
            continue
        if code in keys:
            raise TableError(f'{where}: duplicate model code "{code}" (first at {keys[code]})')
        keys[code] = where
    for row in rows:
        if row['status'] == 'shadowed' and row['code'] not in keys:
            raise TableError(f'{row["line"]}: shadowed row whose code "{row["code"]}" no row owns')
    built = [f for f in families if f in built_of]
    python_keys(rows)
    return rows, families, built


def python_keys(rows):
    """The created rows by (identifier, theta1, type): (key, row number, variant),
    sorted; two created rows on one key are a fault."""
    keys = {}
    for number, row in enumerate(rows):
        if not creates(row) or row['numerical']:
            continue
        for variant, ident in enumerate(row['ids']):
            key = (ident, theta1(split_code(row['code'])[0]), row['type'])
            if key in keys:
                raise TableError(f'{row["line"]}: identifier {ident} with theta1 {key[1]} and '
                                 f'type {key[2]} is created by {rows[keys[key][0]]["line"]} '
                                 'already')
            keys[key] = (number, variant)
    return sorted(((k[0].encode('utf-8'), k[1], k[2]), v) for k, v in keys.items())


def load_names(names_path, rows):
    """Display names by class; every built class must have one."""
    code_of = {row['class']: row['code'] for row in rows if row['class'] != '-'}
    names = {}
    for row in read_tsv(names_path, None, 3):
        where = row['line']
        code, cls, name = row['cells']
        if cls not in code_of:
            raise TableError(f'{where}: class {cls} is not in the model table')
        if code != code_of[cls]:
            raise TableError(f'{where}: {cls} has the code "{code_of[cls]}" in the model table, '
                             f'not "{code}"')
        if cls in names:
            raise TableError(f'{where}: class {cls} named twice')
        if not name:
            raise TableError(f'{where}: empty name')
        names[cls] = name
    for row in rows:
        if row['built'] == 'yes' and row['class'] not in names:
            raise TableError(f'{row["line"]}: built class {row["class"]} has no display name in '
                             f'{names_path}')
    return names


def cpp_string(text):
    """A C++ string literal; bytes outside printable ASCII as octal escapes."""
    out = []
    for byte in text.encode('utf-8'):
        ch = chr(byte)
        if ch in '"\\':
            out.append('\\' + ch)
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append('\\%03o' % byte)
    return '"' + ''.join(out) + '"'


def creator_name(cls):
    return 'Create_' + cls


def registered(row):
    return row['status'] in ('active', 'masked', 'noclass')


def creates(row):
    return row['built'] == 'yes' and row['status'] in ('active', 'masked')


HEADER = '// Generated by model/framework/table/generate_model_table.py from the model table.\n' \
         '// Do not edit; edit model/framework/data/models.tsv instead.\n'


def entries_source(rows, families, names):
    out = [HEADER, '#include "tavix/model/ModelTable.h"\n\n',
           'namespace tavix::model_table {\n\n'
           '// Constant data: nothing runs to build it, and it compiles quickly.\n'
           'namespace {\nconstexpr TModelTableEntry kEntries[] = {\n']
    for row in rows:
        cls = '' if row['class'] == '-' else row['class']
        family = '' if row['family'] == '-' else row['family']
        subsystem = '0' if row['subsystem'] == '-' else row['subsystem']
        out.append('    {' + ', '.join([
            cpp_string(row['code']), cpp_string(cls), cpp_string(names.get(cls, '')),
            cpp_string(family), subsystem, cpp_string(row['parent']),
            cpp_string('|'.join(row['ids'])), cpp_string(row['param_codes']),
            cpp_string(row['flow_segment']), 'TModelTableStatus::' + STATUSES[row['status']],
            cpp_string(row['declares'] or row['code']),
            'true' if row['built'] == 'yes' else 'false',
            str(theta1(split_code(row['code'])[0])), str(row['type']),
            'true' if row['numerical'] else 'false',
            'false' if row['note'].startswith('not offered') else 'true']) + '},\n')
    out.append('};\n\nconstexpr TModelFamilyEntry kFamilies[] = {\n')
    for name, subsystem in families.items():
        out.append(f'    {{{cpp_string(name)}, {subsystem}}},\n')
    out.append('};\n} // namespace\n\n'
               'std::span<const TModelTableEntry> Entries() { return kEntries; }\n'
               'std::span<const TModelFamilyEntry> Families() { return kFamilies; }\n\n'
               '} // namespace tavix::model_table\n')
    return ''.join(out)


def index_source(rows):
    keyed = sorted(((row['code'].encode('utf-8'), number) for number, row in enumerate(rows)
                    if registered(row)))
    out = [HEADER, '#include "tavix/model/ModelTable.h"\n\n',
           'namespace tavix::model_table {\n\n'
           'namespace {\nconstexpr TModelTableKey kKeys[] = {\n']
    for code, number in keyed:
        out.append(f'    {{{cpp_string(code.decode("utf-8"))}, {number}}},\n')
    out.append('};\n} // namespace\n\n'
               '// Sorted by the bytes of the key, as std::string_view compares them.\n'
               'std::span<const TModelTableKey> Keys() { return kKeys; }\n\n'
               '} // namespace tavix::model_table\n')
    return ''.join(out)


def python_ids_source(rows):
    out = [HEADER, '#include "tavix/model/ModelTable.h"\n\n',
           'namespace tavix::model_table {\n\n'
           'namespace {\n'
           '// (identifier, theta1, type, row, variant), sorted by identifier, theta1, type.\n'
           'constexpr TPythonModelKey kPythonKeys[] = {\n']
    for (ident, th, kind), (number, variant) in python_keys(rows):
        out.append(f'    {{{cpp_string(ident.decode("utf-8"))}, {th}, {kind}, {number}, {variant}}},\n')
    out.append('};\n} // namespace\n\n'
               'std::span<const TPythonModelKey> PythonKeys() { return kPythonKeys; }\n\n'
               '} // namespace tavix::model_table\n')
    return ''.join(out)


def creators_source(family, rows):
    out = [HEADER, f'#include "tavix/families/{family}/Models.h"\n',
           '#include "tavix/model/ModelFactory.h"\n\n',
           'namespace tavix::model_table {\n\n']
    for row in rows:
        if row['family'] == family and creates(row):
            out.append(f'std::unique_ptr<TModel> {creator_name(row["class"])}'
                       f'(const TModelCreation& creation) {{\n'
                       f'    return CreateModelOf<{row["class"]}>(creation);\n}}\n')
    out.append('\n} // namespace tavix::model_table\n')
    return ''.join(out)


def creator_table_source(rows, built):
    out = [HEADER, '#include "tavix/model/ModelFactory.h"\n']
    for family in built:
        out.append(f'#include "tavix/families/{family}/Models.h"\n')
    out.append('\nnamespace tavix::model_table {\n\n')
    for row in rows:
        if creates(row):
            out.append(f'std::unique_ptr<TModel> {creator_name(row["class"])}'
                       '(const TModelCreation& creation);\n')
    out.append('\nnamespace {\n// One per row of the model table, in its order; null: the row creates '
               'nothing.\nconstexpr TModelCreateFunc kCreators[] = {\n')
    for row in rows:
        out.append(f'    &{creator_name(row["class"])},\n' if creates(row) else '    nullptr,\n')
    out.append('};\n\n// The member table of each built family (empty for hand-written classes).\n'
               'constexpr TFamilyMembers kFamilyMembers[] = {\n')
    for family in built:
        out.append(f'    {{{cpp_string(family)}, &tavix::{family}::MemberTable}},\n')
    out.append('};\n} // namespace\n\n'
               'std::span<const TModelCreateFunc> Creators() { return kCreators; }\n'
               'std::span<const TFamilyMembers> FamilyMembers() { return kFamilyMembers; }\n\n'
               '} // namespace tavix::model_table\n')
    return ''.join(out)


# Long by design: the self-test file's text, one generated test after another.
def selftest_source(rows, built):
    counts = collections.Counter(row['status'] for row in rows)
    out = [HEADER, '#include "tavix/families/common/MemberModel.h"\n',
           '#include "tavix/model/Model.h"\n',
           '#include "tavix/model/ModelCode.h"\n',
           '#include "tavix/model/ModelFactory.h"\n',
           '#include "tavix/model/ModelTable.h"\n',
           '#include "tavix/model/PythonModelId.h"\n']
    for family in built:
        out.append(f'#include "tavix/families/{family}/Models.h"\n')
    out.append('\n#include <gtest/gtest.h>\n\n#include <map>\n#include <set>\n#include <string>\n\n'
               'using namespace tavix;\n\nnamespace {\n\n')
    out.append(f'constexpr std::size_t kRows = {len(rows)};\n'
               f'constexpr std::size_t kRegistered = {sum(1 for r in rows if registered(r))};\n'
               f'constexpr std::size_t kShadowed = {counts["shadowed"]};\n\n')
    out.append('// The rows whose identifier disagrees with their code or fit list, as their\n'
               '// notes say ("identifier differs: ...").\n'
               'const std::map<std::string_view, std::string_view> kIdentifierNotes = {\n')
    for row in rows:
        if 'identifier differs' in row['note']:
            out.append(f'    {{{cpp_string(row["class"])}, {cpp_string(row["note"])}}},\n')
    out.append('};\n\n')
    out.append('''TEST(ModelTableSelfTest, TheCompiledTableHoldsEveryRow) {
    EXPECT_EQ(ModelTable().size(), kRows);
    EXPECT_EQ(model_table::Creators().size(), kRows);
    std::size_t shadowed = 0;
    for (const auto& entry : ModelTable()) {
        shadowed += entry.Status == TModelTableStatus::Shadowed ? 1 : 0;
    }
    EXPECT_EQ(shadowed, kShadowed);
}

// Every registered key survives folding and finds its own row, so no two rows
// share a key after folding; a shadowed row's code finds the row that owns it.
TEST(ModelTableSelfTest, EveryKeyIsUniqueAfterFoldingAndFindsItsRow) {
    std::size_t registered = 0;
    for (const auto& entry : ModelTable()) {
        SCOPED_TRACE(std::string(entry.Code));
        EXPECT_EQ(FoldModelCode(entry.Code), entry.Code);
        const TModelTableEntry* found = FindModelTableEntry(entry.Code);
        ASSERT_NE(found, nullptr);
        if (entry.Status == TModelTableStatus::Shadowed) {
            EXPECT_NE(found, &entry);
            EXPECT_NE(found->Status, TModelTableStatus::Shadowed);
        } else {
            EXPECT_EQ(found, &entry);
            ++registered;
        }
    }
    EXPECT_EQ(registered, kRegistered);
}

TEST(ModelTableSelfTest, EveryClassIsListedOnce) {
    std::set<std::string_view> classes;
    for (const auto& entry : ModelTable()) {
        if (entry.Status == TModelTableStatus::NoClass) {
            EXPECT_TRUE(entry.ClassName.empty()) << entry.Code;
            continue;
        }
        EXPECT_TRUE(classes.insert(entry.ClassName).second) << entry.ClassName;
    }
}

// A family is switched on row by row: a built row's family is built.
TEST(ModelTableSelfTest, EveryRowsFamilyIsKnownAndBuiltRowByRow) {
    for (const auto& entry : ModelTable()) {
        if (entry.Status == TModelTableStatus::NoClass) {
            EXPECT_EQ(ModelCreator(entry), nullptr) << entry.Code;
            continue;
        }
        const TModelFamilyEntry* family = FindModelFamily(entry.Family);
        ASSERT_NE(family, nullptr) << entry.ClassName << " " << entry.Family;
        EXPECT_EQ(family->Subsystem, entry.Subsystem) << entry.ClassName;
        EXPECT_TRUE(!entry.Built || IsModelFamilyBuilt(entry.Family)) << entry.ClassName;
        const bool creates = entry.Built && (entry.Status == TModelTableStatus::Active ||
                                             entry.Status == TModelTableStatus::Masked);
        EXPECT_EQ(ModelCreator(entry) != nullptr, creates) << entry.ClassName;
        // A built class has its display name.
        EXPECT_TRUE(!entry.Built || !entry.Name.empty()) << entry.ClassName;
    }
}

// Until its family is built, a row's code creates nothing; once built, the code
// creates a model that reports the code the row says it declares.
TEST(ModelTableSelfTest, EachRowCreatesItsModelOnlyWhenBuilt) {
    const TModelFactory factory;
    for (const auto& entry : ModelTable()) {
        if (entry.Status == TModelTableStatus::Shadowed) {
            continue;
        }
        SCOPED_TRACE(std::string(entry.Code));
        std::unique_ptr<TModel> model = factory.CreateModel(std::string(entry.Code));
        if (ModelCreator(entry) == nullptr) {
            EXPECT_EQ(model, nullptr);
            continue;
        }
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->Created());
        EXPECT_EQ(model->ModelCode, entry.DeclaredCode);
        EXPECT_EQ(model->ModelName, entry.Name);
        if (!entry.PythonModelId.empty()) {
            const std::string ids = "|" + std::string(entry.PythonModelId) + "|";
            EXPECT_NE(ids.find("|" + model->PythonModelId + "|"), std::string::npos)
                << model->PythonModelId;
        }
        // The row's fit list, then "17.20".
        const auto codes = ModelTableParamCodes(entry);
        if (!codes.empty()) {
            ASSERT_EQ(model->Params.Count(), static_cast<int>(codes.size()) + 1);
            for (std::size_t i = 0; i < codes.size(); ++i) {
                EXPECT_EQ(model->Params[static_cast<int>(i)].Code, codes[i]);
            }
            EXPECT_EQ(model->Params[static_cast<int>(codes.size())].Code, "17.20");
        }
    }
}

// Every identifier follows the grammar and agrees with its code's letters and
// its fit list, except the rows whose notes say why not.
TEST(ModelTableSelfTest, IdentifiersParseAndAgreeWithTheirCodesExceptTheNotedRows) {
    std::set<std::string_view> disagreeing;
    for (const auto& entry : ModelTable()) {
        if (entry.PythonModelId.empty()) {
            continue;
        }
        const auto codes = ModelTableParamCodes(entry);
        std::string_view ids = entry.PythonModelId;
        while (!ids.empty()) {
            const std::string_view id = ids.substr(0, ids.find('|'));
            ids.remove_prefix(std::min(ids.size(), id.size() + 1));
            const std::string why = PythonModelIdDisagreement(entry.Code, id, codes);
            if (!why.empty()) {
                disagreeing.insert(entry.ClassName);
                EXPECT_TRUE(kIdentifierNotes.count(entry.ClassName))
                    << entry.ClassName << " " << id << ": " << why;
            }
        }
    }
    for (const auto& [cls, note] : kIdentifierNotes) {
        EXPECT_TRUE(disagreeing.count(cls)) << cls << "'s note says its identifier differs: " << note;
    }
}

// Every created row with an identifier answers the Python road by its identifier,
// its theta1 and its type; the model it creates carries them.
TEST(ModelTableSelfTest, EveryCreatedIdentifierFindsItsRow) {
    std::size_t keys = 0;
    for (const auto& entry : ModelTable()) {
        if (entry.PythonModelId.empty() || ModelCreator(entry) == nullptr || entry.Numerical) {
            continue;
        }
        std::unique_ptr<TModel> model = TModelFactory().CreateModel(std::string(entry.Code));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Theta1, entry.PythonTheta1) << entry.ClassName;
        EXPECT_EQ(model->PythonModelType, entry.PythonType) << entry.ClassName;
        EXPECT_EQ(model->NumericalModel, entry.Numerical) << entry.ClassName;
        std::string_view ids = entry.PythonModelId;
        for (int variant = 0; !ids.empty(); ++variant) {
            const std::string_view id = ids.substr(0, ids.find('|'));
            ids.remove_prefix(std::min(ids.size(), id.size() + 1));
            const TPythonModelRow found = FindPythonModelRow(id, entry.PythonTheta1, entry.PythonType);
            EXPECT_EQ(found.Entry, &entry) << id;
            EXPECT_EQ(found.Variant, variant) << id;
            EXPECT_TRUE(IsKnownPythonModelId(id));
            ++keys;
        }
    }
    EXPECT_EQ(keys, model_table::PythonKeys().size());
    EXPECT_EQ(FindPythonModelRow("V___C_R_fA_A_fLQQO____x", 90, 0).Entry, nullptr);
}

// The selection look-up from (family, geometry, side kinds, angle, storage) reaches
// every created member that the selection offers, each by its own key.
TEST(ModelTableSelfTest, TheSelectionLookUpReachesEveryCreatedMember) {
    std::size_t members = 0;
    for (const TFamilyMembers& family : model_table::FamilyMembers()) {
        for (const families::TMemberSpec& spec : family.Table()) {
            const TModelTableEntry* entry = FindModelTableClass(spec.ClassName);
            ASSERT_NE(entry, nullptr) << spec.ClassName;
            if (ModelCreator(*entry) == nullptr) {
                continue;
            }
            const TMemberKey key = MemberKeyOf(family.Family, spec);
            if (!entry->Offered) {
                // A row its note leaves out: the look-up never gives its code.
                EXPECT_NE(FindMemberCode(key), entry->Code) << spec.ClassName;
                continue;
            }
            ++members;
            EXPECT_EQ(FindMemberCode(key), entry->Code) << spec.ClassName;
        }
    }
    EXPECT_GT(members, 0u);
}

// Parameter codes the rows list are well formed. When the parameter-symbol
// table is authored, this is where each code is looked up in it.
TEST(ModelTableSelfTest, ParameterCodesAreWellFormed) {
    for (const auto& entry : ModelTable()) {
        for (std::string_view code : ModelTableParamCodes(entry)) {
            const auto point = code.find('.');
            EXPECT_TRUE(point != std::string_view::npos && point > 0 && point + 1 < code.size())
                << entry.ClassName << " " << code;
        }
    }
}
''')
    for family in built:
        out.append(f'\nTEST(ModelTableSelfTest, Family_{family}_CreatesEachClassForItsCode) {{\n'
                   '    const TModelFactory factory;\n')
        for row in rows:
            if row['family'] == family and creates(row):
                out.append(f'    EXPECT_NE(dynamic_cast<const {row["class"]}*>('
                           f'factory.CreateModel({cpp_string(row["code"])}).get()), nullptr) '
                           f'<< "{row["class"]}";\n')
        out.append('}\n')
    out.append('\n} // namespace\n')
    return ''.join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', required=True)
    parser.add_argument('--families', required=True)
    parser.add_argument('--names', required=True)
    parser.add_argument('--table-out')
    parser.add_argument('--factory-out')
    parser.add_argument('--list-built', action='store_true')
    args = parser.parse_args(argv)
    try:
        rows, families, built = load(args.table, args.families)
        names = load_names(args.names, rows)
    except (TableError, OSError, UnicodeDecodeError) as error:
        print(f'model table: {error}', file=sys.stderr)
        return 1
    if args.list_built:
        print(';'.join(built), end='')
    if args.table_out:
        os.makedirs(args.table_out, exist_ok=True)
        write_if_changed(os.path.join(args.table_out, 'ModelTableEntries.cpp'),
                         entries_source(rows, families, names))
        write_if_changed(os.path.join(args.table_out, 'ModelTableIndex.cpp'), index_source(rows))
        write_if_changed(os.path.join(args.table_out, 'ModelTablePythonIds.cpp'),
                         python_ids_source(rows))
    if args.factory_out:
        os.makedirs(args.factory_out, exist_ok=True)
        for family in built:
            write_if_changed(os.path.join(args.factory_out, f'ModelCreators_{family}.cpp'),
                             creators_source(family, rows))
        write_if_changed(os.path.join(args.factory_out, 'ModelCreatorTable.cpp'),
                         creator_table_source(rows, built))
        write_if_changed(os.path.join(args.factory_out, 'ModelTableSelfTest.cpp'),
                         selftest_source(rows, built))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
