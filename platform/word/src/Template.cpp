/*
 * Opens a .docx package, lets callers change its text, styles, tables, sections and pictures, and
 * writes it back. OpenBytes checks the package and parses five of its XML parts into trees, while
 * the raw bytes of what was read stay in Parts. Edits go to those trees, new headers and pictures
 * to Media, and SaveToBytes merges the three into the output. Table objects are handles into the
 * main part's tree, so they depend on the template they came from. Open also accepts .doc files by
 * running LibreOffice on them first, when the options allow it.
 */
#include "tavix/word/Template.h"

#include "WordXml.h"

#include "tavix/core/TextFile.h"
#include "tavix/word/Errors.h"
#include "tavix/word/Picture.h"
#include "tavix/word/Primitives.h"
#include "tavix/word/Xml.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that the converter runs with this process's environment.
extern char** environ;

namespace tavix::word {

using namespace ooxml;
namespace fs = std::filesystem;

namespace {

const char* kRelStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* kRelSettings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
// Serves the choice of an error message: a main part whose root mentions this namespace is
// reported as Strict instead of as malformed.
const char* kNsWStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";

// The size test comes first because the subtraction would otherwise wrap around and substr would
// throw for a position past the end.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first since std::equal reads as many characters of b as a has. The
    // casts are needed because tolower is undefined for negative char values, which bytes of UTF-8
    // text can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The folder part of a part name ("word" for "word/document.xml").
std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash);
}

// A relationship target made a part name: relative to the source's folder, or
// from the package root when it starts with '/'; "." and ".." resolved.
std::string ResolveTarget(const std::string& folder, std::string_view target) {
    // For folder "word" and target "../media/a.png" the path is "word/../media/a.png"; "word" is
    // pushed and popped again, and the result is "media/a.png". An empty folder gives a leading
    // '/', whose empty piece is dropped.
    std::vector<std::string> parts;
    std::string path = target.empty() || target[0] != '/' ? folder + "/" + std::string(target)
                                                          : std::string(target.substr(1));
    size_t at = 0;
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        std::string piece = path.substr(at, slash - at);
        if (piece == "..") {
            // A ".." above the package root is ignored, so the result has no ".." left in it
            // whatever the target says.
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        at = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) {
        out += (out.empty() ? "" : "/") + p;
    }
    return out;
}

// Visits the elements below root in document order; visit returns whether to go
// into the element's children. Iterative, so no nesting depth exhausts the stack.
template <class F>
void Walk(pugi::xml_node root, F visit) {
    // The root itself is not visited. The visitors in use just collect nodes, and callers edit
    // afterwards: removing the current node during the walk would leave it without a sibling or
    // parent to go on from.
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element && visit(n) && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest ancestor that still has a sibling to visit. Testing for root first
        // keeps the walk from running on into root's own siblings.
        while (n != root && !n.next_sibling()) {
            n = n.parent();
        }
        if (n == root) {
            break;
        }
        n = n.next_sibling();
    }
}

// The text of a paragraph as Word searches it: its w:t nodes in order, those of
// paragraphs nested in it (text boxes) left to them.
void CollectTexts(pugi::xml_node paragraph, std::vector<pugi::xml_node>& out) {
    // Nested paragraphs are turned down here but found on their own by CollectByName, so callers
    // that go over all paragraphs meet each text once.
    Walk(paragraph, [&](pugi::xml_node n) {
        const std::string_view name = n.name();
        if (name == "w:t") {
            out.push_back(n);
        }
        return name != "w:p" && name != "w:t";
    });
}

void CollectByName(pugi::xml_node root, const char* name, std::vector<pugi::xml_node>& out) {
    // Goes on into matching elements as well, so nested matches are listed too, each after the
    // element that holds it.
    Walk(root, [&](pugi::xml_node n) {
        if (std::string_view(n.name()) == name) {
            out.push_back(n);
        }
        return true;
    });
}

// Word's Tables: the tables not inside another table.
void CollectTopTables(pugi::xml_node root, std::vector<pugi::xml_node>& out) {
    Walk(root, [&](pugi::xml_node n) {
        if (std::string_view(n.name()) == "w:tbl") {
            out.push_back(n);
            // Not going into a table is what leaves out the tables nested in it. Tables wrapped in
            // other elements are still found at any depth.
            return false;
        }
        return true;
    });
}

// Just w:t nodes count, so tabs and line breaks kept as elements of their own add nothing to the
// text.
std::string ParagraphText(pugi::xml_node p) {
    std::vector<pugi::xml_node> texts;
    CollectTexts(p, texts);
    std::string text;
    for (auto t : texts) {
        text += t.text().get();
    }
    return text;
}

// A value made safe for a w:t: XML 1.0 characters only, line breaks and tabs as blanks.
std::string PlainText(std::string_view value) {
    // The blanks are put in one for one, so a "\r\n" still present here becomes two blanks.
    std::string text = XmlSafeText(value);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
}

void SetText(pugi::xml_node t, const std::string& text) {
    // Without this attribute Word drops blanks at the start and end of the text, which matters
    // once a placeholder is cut out between two words. A value the template already has is left
    // alone.
    if (!t.attribute("xml:space")) {
        t.append_attribute("xml:space") = "preserve";
    }
    t.text().set(text.c_str());
}

// The result is a snapshot, so a caller can remove the listed nodes while looping over it or pick
// one by index.
std::vector<pugi::xml_node> ElementChildren(pugi::xml_node node, const char* name) {
    std::vector<pugi::xml_node> out;
    for (auto child : node.children(name)) {
        out.push_back(child);
    }
    return out;
}

// The id Word gives a built-in style in English Word.
std::string WordStyleId(const std::string& builtin) {
    // These two keep a small "of" in their ids; the general rule below would give
    // "TableOfFigures".
    if (builtin == "table of figures") {
        return "TableofFigures";
    }
    if (builtin == "table of authorities") {
        return "TableofAuthorities";
    }
    if (builtin.rfind("toc ", 0) == 0) {
        return "TOC" + builtin.substr(4);
    }
    std::string id;
    bool upper = true;
    // Each word gets a capital and the blanks go: "heading 1" becomes "Heading1", "header" becomes
    // "Header".
    for (char c : builtin) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return id;
}

// The content type of a part by the [Content_Types].xml root types.
std::string ContentTypeOf(pugi::xml_node types, const std::string& part) {
    // Overrides are searched before the defaults because an entry for one part outranks the one
    // for its extension. PartName starts with '/', which ResolveTarget strips so that it compares
    // with a plain part name.
    for (auto o : types.children("Override")) {
        if (EqualNoCase(ResolveTarget("", o.attribute("PartName").value()), part)) {
            return o.attribute("ContentType").value();
        }
    }
    const size_t dot = part.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : part.substr(dot + 1);
    for (auto d : types.children("Default")) {
        if (EqualNoCase(d.attribute("Extension").value(), ext)) {
            return d.attribute("ContentType").value();
        }
    }
    return "";
}

// Changes an existing entry in place, so that the part does not end up with two overrides that
// disagree.
void SetOverride(pugi::xml_node types, const std::string& part, const std::string& type) {
    for (auto o : types.children("Override")) {
        if (EqualNoCase(ResolveTarget("", o.attribute("PartName").value()), part)) {
            SetAttr(o, "ContentType", type);
            return;
        }
    }
    auto o = types.append_child("Override");
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = type.c_str();
}

void EnsureDefault(pugi::xml_node types, const std::string& ext, const std::string& type) {
    // An extension that is already declared keeps its type, even when it differs from the one
    // asked for.
    for (auto d : types.children("Default")) {
        if (EqualNoCase(d.attribute("Extension").value(), ext)) {
            return;
        }
    }
    auto d = types.prepend_child("Default");
    d.append_attribute("Extension") = ext.c_str();
    d.append_attribute("ContentType") = type.c_str();
}

fs::path FindOnPath(std::initializer_list<const char*> names) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    // The folders form the outer loop, so PATH order comes before name order: a "libreoffice" in
    // an earlier folder is chosen over a "soffice" in a later one. Empty PATH entries are skipped,
    // not read as the current folder.
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const fs::path dir(std::string(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        for (const char* name : names) {
            const fs::path candidate = dir / name;
            if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
    }
    return {};
}

} // namespace

bool IsLegacyWordDocument(std::string_view bytes) {
    // Goes by content, not by file extension: a .docx that was merely renamed to .doc answers
    // false and is opened as a package. Input shorter than eight bytes answers false.
    return bytes.size() >= 8 && bytes.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
}

// Leaves both the result and the LibreOffice profile in folder, which the caller owns and has to
// remove, also when this throws. The result lies directly in folder, under the document's name
// with the extension .docx.
fs::path ConvertLegacyDocument(const fs::path& doc, const fs::path& folder, int timeoutSeconds) {
    const std::string name = "'" + doc.filename().string() + "'";
    const fs::path office = FindOnPath({"soffice", "libreoffice"});
    if (office.empty()) {
        throw EWordError("Document " + name +
                         " is a Word 97-2003 document (.doc) and LibreOffice, which would "
                         "convert it, is not installed; save it as a Word document (.docx)");
    }
    // LibreOffice keeps its settings in a profile of its own here, so it neither
    // touches the user's nor waits for a running instance.
    const fs::path source = fs::absolute(doc);
    const std::string profile =
        "-env:UserInstallation=file://" + fs::absolute(folder / "profile").string();
    const std::string outdir = fs::absolute(folder).string();
    // The arguments reach the program without a shell, so blanks and quotes in file names need no
    // escaping. The source is an absolute path, so a name beginning with '-' cannot be read as an
    // option.
    std::vector<std::string> args = {
        office.string(), "--headless", "--norestore", "--nolockcheck", profile,
        "--convert-to",  "docx",       "--outdir",    outdir,          source.string()};
    // posix_spawn wants a null-terminated array of writable pointers. They point into args, so
    // args must be complete before this loop and outlive the spawn call; a later push_back could
    // move the strings.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 of the child go to /dev/null, so the converter's messages do not mix
    // with this process's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, office.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno, so anything but zero
    // is a failure.
    if (spawned != 0) {
        throw EWordError("LibreOffice could not be started to convert " + name);
    }
    // Starts as 0, which reads as a normal exit with code 0. If waitpid fails because there is no
    // child left to wait for, the check for the result file below therefore decides alone.
    int status = 0;
    // The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // With WNOHANG the call returns 0 while the child is running, and the loop sleeps 100 ms
        // before it asks again. An interrupted call is simply repeated.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            break;
        }
        // After the kill a blocking waitpid collects the child, which would otherwise stay behind
        // as a zombie process.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            throw EWordError("LibreOffice did not convert " + name + " within " +
                             std::to_string(timeoutSeconds) + " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Only the last extension is replaced: "a.b.doc" is expected as "a.b.docx".
    const fs::path result = folder / (doc.stem().string() + ".docx");
    std::error_code ec;
    // An exit code of 0 is not enough, the file must be there as well. The error_code overload
    // turns a failed lookup into "not there" instead of another kind of exception.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::is_regular_file(result, ec)) {
        throw EWordError("LibreOffice could not convert " + name + " to a Word document (.docx)");
    }
    return result;
}

// --- the opened package ---------------------------------------------------------

struct TXmlPart {
    // Parse fills this with the package's own spelling of the name, and the rest of the code tests
    // it for empty to learn whether the part exists.
    std::string Name; // empty: the package has no such part (yet)
    pugi::xml_document Doc;
    // Tells SaveToBytes what to do with the tree: a part that was read replaces its old bytes in
    // place, an added one is appended to the package.
    bool Added = false; // made here, not read
};

struct TDocxTemplate::TImpl {
    std::string Name;
    // Not changed after OpenBytes. For the parts parsed below it keeps the bytes as read, so it
    // does not show the edits made since.
    std::vector<TPackagePart> Parts;
    TXmlPart ContentTypes, Main, MainRels, Styles, Settings;
    // Set in OpenBytes once the main part is known, before anything can call MainRelsRoot, which
    // names a missing part after it.
    std::string MainRelsName;        // where the main part's relationships are, or go
    // Holds the relationships parts of headers as well. Taken looks here, so a part has to be
    // pushed before the next free name is asked for.
    std::vector<TPackagePart> Media; // pictures and header parts added here
    // OpenBytes raises this above the drawing ids it finds; drawings inserted later take their ids
    // from it.
    unsigned NextDocPrId = 1;

    [[noreturn]] void Fail(const std::string& what) const {
        throw EWordError("Document '" + Name + "' cannot be used: " + what);
    }

    const TPackagePart* FindPart(const std::string& name) const {
        // An exact match is looked for through the whole list first, so it wins over a name that
        // differs in case. The pointer goes into Parts.
        for (const auto& p : Parts) {
            if (p.Name == name) {
                return &p;
            }
        }
        for (const auto& p : Parts) { // part names are case-insensitive
            if (EqualNoCase(p.Name, name)) {
                return &p;
            }
        }
        return nullptr;
    }

    void Parse(TXmlPart& part, const std::string& name) {
        const TPackagePart* p = FindPart(name);
        // A missing part is no error here: Name stays empty and the caller decides whether it can
        // do without.
        if (!p) {
            return;
        }
        part.Name = p->Name;
        ParseXmlPart(part.Doc, p->Bytes, Name, p->Name);
    }

    // OpenBytes refuses a document without w:body, so the methods of an opened template can use
    // this without a null test.
    pugi::xml_node Body() const { return Main.Doc.document_element().child("w:body"); }

    // A relationship in a relationships part; returns its id.
    static std::string AddRelationship(pugi::xml_node rels, const std::string& type,
                                       const std::string& target) {
        std::set<std::string> ids;
        for (auto r : rels.children("Relationship")) {
            ids.insert(r.attribute("Id").value());
        }
        // Counting from the number of ids usually hits a free one at once, and the loop deals with
        // gaps: with rId1 and rId3 present n starts at 3, which is taken, and the result is rId4.
        int n = static_cast<int>(ids.size()) + 1;
        while (ids.count("rId" + std::to_string(n))) {
            ++n;
        }
        const std::string id = "rId" + std::to_string(n);
        auto rel = rels.append_child("Relationship");
        rel.append_attribute("Id") = id.c_str();
        rel.append_attribute("Type") = type.c_str();
        rel.append_attribute("Target") = target.c_str();
        return id;
    }

    // The main part's relationships, the part made when it is missing.
    pugi::xml_node MainRelsRoot() {
        // Setting Name makes this happen once; later calls return the same root. Added is what
        // gets the new part written out.
        if (MainRels.Name.empty()) {
            MainRels.Name = MainRelsName;
            MainRels.Added = true;
            NewPart(MainRels.Doc, "Relationships").append_attribute("xmlns") = kNsPackageRels;
        }
        return MainRels.Doc.document_element();
    }

    std::string AddMainRelationship(const std::string& type, const std::string& target) {
        return AddRelationship(MainRelsRoot(), type, target);
    }

    // The target part of the main part's first relationship of a type, or "".
    std::string MainTarget(const char* type) const {
        if (MainRels.Name.empty()) {
            return "";
        }
        for (auto r : MainRels.Doc.document_element().children("Relationship")) {
            // External targets are addresses outside the package, so they cannot name a part to
            // parse.
            if (std::string_view(r.attribute("Type").value()) == type &&
                std::string_view(r.attribute("TargetMode").value()) != "External") {
                return ResolveTarget(FolderOf(Main.Name), r.attribute("Target").value());
            }
        }
        return "";
    }

    // A part made for what the template lacks (styles or settings).
    void AddXmlPart(TXmlPart& part, std::string file, const char* rootName, const char* relType,
                    const char* contentType) {
        // A name no part of the package has (an unreferenced one may lie there).
        const std::string stem = file.substr(0, file.size() - 4);
        // The name must end in ".xml", since the stem is cut four characters from its end. If
        // "styles.xml" is taken, "styles2.xml" is tried next.
        for (int k = 2; Taken(ResolveTarget(FolderOf(Main.Name), file)); ++k) {
            file = stem + std::to_string(k) + ".xml";
        }
        // The part is known by its full name, while the relationship below gets the name relative
        // to the main part's folder. Both the relationship and the content type are needed: the
        // first lets Word find the part, the second tells what it is.
        part.Name = ResolveTarget(FolderOf(Main.Name), file);
        part.Added = true;
        NewWordPart(part.Doc, rootName);
        AddMainRelationship(relType, file);
        SetOverride(ContentTypes.Doc.document_element(), part.Name, contentType);
    }

    bool Taken(const std::string& name) const {
        if (FindPart(name)) {
            return true;
        }
        // New parts are not in Parts, so Media and the added trees are searched too; without this
        // two pictures inserted one after the other would get the same name.
        for (const auto& m : Media) {
            if (EqualNoCase(m.Name, name)) {
                return true;
            }
        }
        for (const TXmlPart* x : {&MainRels, &Styles, &Settings}) {
            if (x->Added && EqualNoCase(x->Name, name)) {
                return true;
            }
        }
        return false;
    }

    // A new part beside the main part: "<stem><n>.<ext>" with the first free n;
    // returns its name relative to the main part's folder.
    std::string FreeName(const std::string& stem, const std::string& ext) {
        // With header1.xml in the package, "header" and "xml" give "header2.xml". Nothing is
        // reserved, so a second call returns the same name until the part has been added.
        for (int n = 1;; ++n) {
            const std::string name = stem + std::to_string(n) + "." + ext;
            if (!Taken(ResolveTarget(FolderOf(Main.Name), name))) {
                return name;
            }
        }
    }

    // Adds a picture part and its relationship from the part whose relationships
    // are rels; returns the relationship id.
    std::string AddPicture(const TPicture& picture, pugi::xml_node rels) {
        // Header and footer parts lie in the main part's folder as well, so the same relative
        // target is right for their relationships and for those of the main part. The picture's
        // Bytes must not be null.
        const std::string ext = PictureExtension(picture.Info.Format);
        const std::string media = FreeName("media/tavix_image", ext);
        Media.push_back({ResolveTarget(FolderOf(Main.Name), media), *picture.Bytes});
        EnsureDefault(ContentTypes.Doc.document_element(), ext,
                      PictureContentType(picture.Info.Format));
        return AddRelationship(rels, kRelImage, media);
    }

    // Builds the header or footer as a new part and points the first section to it. The part used
    // before stays in the package; just the reference to it goes. A header of kind First shows
    // when the section has w:titlePg, which SetPageMargins sets.
    void SetHeaderFooter(bool header, THeaderKind kind, const THeaderFooter& content,
                         const std::vector<TPicture>& pictures) {
        const std::string file = FreeName(header ? "header" : "footer", "xml");
        const std::string part = ResolveTarget(FolderOf(Main.Name), file);
        // Relationship ids belong to the part that uses them, so the pictures of this header are
        // listed in a relationships part of its own and not in the main part's.
        pugi::xml_document rels;
        auto relsRoot = NewPart(rels, "Relationships");
        relsRoot.append_attribute("xmlns") = kNsPackageRels;
        // Maps a picture's index to its relationship id, so a picture drawn several times in this
        // header is stored once.
        std::map<int, std::string> ids;
        const std::string bytes = HeaderFooterPart(
            content, header,
            [&](int picture) {
                if (picture < 0 || picture >= static_cast<int>(pictures.size())) {
                    throw EWordError("A drawing of the header names picture " +
                                     std::to_string(picture) + ", which was not given");
                }
                auto& id = ids[picture];
                // operator[] has just made an empty string if the index is new, and that marks a
                // picture still to be added.
                if (id.empty()) {
                    id = AddPicture(pictures[picture], relsRoot);
                }
                return id;
            },
            NextDocPrId);
        Media.push_back({part, bytes});
        // A header without pictures needs no relationships part. For "header1.xml" in "word" the
        // part is "word/_rels/header1.xml.rels".
        if (relsRoot.first_child()) {
            Media.push_back({ResolveTarget(FolderOf(Main.Name), "_rels/" + file + ".rels"),
                             XmlPartBytes(rels)});
        }
        SetOverride(ContentTypes.Doc.document_element(), part, header ? kTypeHeader : kTypeFooter);
        const std::string id = AddMainRelationship(header ? kRelHeader : kRelFooter, file);
        // The section's reference of that kind now names the new part.
        const char* element = header ? "w:headerReference" : "w:footerReference";
        const char* type = kind == THeaderKind::First ? "first" : "default";
        auto section = FirstSection();
        // A section may have one reference per kind, so the old one of this type is removed before
        // the new one goes in. Headers and footers of the other kind are not touched.
        for (auto ref : ElementChildren(section, element)) {
            if (std::string_view(ref.attribute("w:type").value()) == type) {
                section.remove_child(ref);
            }
        }
        pugi::xml_node before = section.first_child();
        // The schema wants the header and footer references ahead of everything else in w:sectPr,
        // so the new one goes after the last of those at the front.
        while (before && (std::string_view(before.name()) == "w:headerReference" ||
                          std::string_view(before.name()) == "w:footerReference")) {
            before = before.next_sibling();
        }
        auto added =
            before ? section.insert_child_before(element, before) : section.append_child(element);
        SetAttr(added, "w:type", type);
        SetAttr(added, "r:id", id);
        auto root = Main.Doc.document_element();
        // The r:id just written needs the prefix declared, or the main part would no longer be
        // well-formed for a reader that knows namespaces.
        if (!root.attribute("xmlns:r")) {
            root.append_attribute("xmlns:r") = kNsR;
        }
    }

    // Sections that end inside the body have their w:sectPr in a paragraph, so document order puts
    // the first section in front. A body without any gets one appended, which means that this can
    // change the document.
    pugi::xml_node FirstSection() {
        std::vector<pugi::xml_node> sections;
        CollectByName(Body(), "w:sectPr", sections);
        return sections.empty() ? Body().append_child("w:sectPr") : sections.front();
    }

    pugi::xml_node FindStyle(std::string_view builtinName) const {
        if (Styles.Name.empty()) {
            return {};
        }
        const std::string wanted = BuiltinStyleName(builtinName);
        for (auto s : Styles.Doc.document_element().children("w:style")) {
            // Styles are matched by name because their ids differ between language versions of
            // Word. Both names go through BuiltinStyleName so that they compare in the same form.
            if (EqualNoCase(BuiltinStyleName(s.child("w:name").attribute("w:val").value()),
                            wanted)) {
                return s;
            }
        }
        // A null node, also returned when there is no styles part. pugixml reads empty values from
        // it, which StyleIdOf and BaseStyleIdOf depend on.
        return {};
    }
};

TDocxTemplate::TDocxTemplate(std::unique_ptr<TImpl> impl) : Impl_(std::move(impl)) {}
// Defaulted here, where TImpl is a complete type, as deleting the held object requires. A template
// that was moved from has no implementation left to call methods on.
TDocxTemplate::TDocxTemplate(TDocxTemplate&&) noexcept = default;
TDocxTemplate& TDocxTemplate::operator=(TDocxTemplate&&) noexcept = default;
TDocxTemplate::~TDocxTemplate() = default;

const std::string& TDocxTemplate::Name() const {
    return Impl_->Name;
}

TDocxTemplate TDocxTemplate::Open(const fs::path& file, const TTemplateOptions& options) {
    const std::string name = file.filename().string();
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Checked before the read, so that a file over the limit is not loaded into memory. If the
    // size cannot be found, ReadFileBytes is left to deal with the file.
    if (!ec && size > options.Limits.MaxFileBytes) {
        throw EWordError("Document '" + name + "' cannot be opened: the file is larger than " +
                         std::to_string(options.Limits.MaxFileBytes >> 20) + " MiB");
    }
    std::string bytes = ReadFileBytes(file);
    // Without the option the bytes go on unchanged and OpenBytes refuses them with a message of
    // its own.
    if (IsLegacyWordDocument(bytes) && options.ConvertLegacyDocuments) {
        const fs::path base = fs::temp_directory_path() / "tavix-doc-XXXXXX";
        std::string pattern = base.string();
        // mkdtemp overwrites the six X in place with a unique ending, so it needs a writable
        // buffer, and the folder name can be read from pattern only after the call.
        if (!::mkdtemp(pattern.data())) {
            throw EWordError("Document '" + name + "' cannot be converted: no temporary folder");
        }
        const fs::path folder = pattern;
        // The folder is removed on success and on failure. remove_all reports through ec, so a
        // failed cleanup neither hides the conversion error nor loses a good result.
        try {
            const fs::path converted = ConvertLegacyDocument(file, folder);
            bytes = ReadFileBytes(converted);
        } catch (...) {
            fs::remove_all(folder, ec);
            throw;
        }
        fs::remove_all(folder, ec);
    }
    // Converted bytes pass the same checks and limits as any other package, and messages still use
    // the name of the file that was asked for.
    return OpenBytes(name, std::move(bytes), options);
}

TDocxTemplate TDocxTemplate::OpenBytes(const std::string& name, std::string bytes,
                                       const TTemplateOptions& options) {
    if (IsLegacyWordDocument(bytes)) {
        throw EWordError("Document '" + name +
                         "' is a Word 97-2003 document (.doc), which cannot be opened; save it as "
                         "a Word document (.docx)");
    }
    auto impl = std::make_unique<TImpl>();
    TImpl& t = *impl;
    t.Name = name;
    t.Parts = ReadZipPackage(bytes, name, options.Limits);
    bytes.clear();

    t.Parse(t.ContentTypes, "[Content_Types].xml");
    if (t.ContentTypes.Name.empty()) {
        t.Fail("it is not a Word document (the part [Content_Types].xml is missing)");
    }
    // Needed just to find the main part. It is not edited, so SaveToBytes writes the bytes that
    // were read.
    TXmlPart packageRels;
    t.Parse(packageRels, "_rels/.rels");
    std::string mainName;
    if (!packageRels.Name.empty()) {
        for (auto r : packageRels.Doc.document_element().children("Relationship")) {
            const std::string_view type = r.attribute("Type").value();
            // Comparing the ending first catches the Strict variant of the type, which has another
            // prefix, so that it gets a message of its own instead of "the main document part is
            // missing".
            if (EndsWith(type, "/officeDocument")) {
                if (type != kRelOfficeDocument) {
                    t.Fail("it is a Strict Open XML document, which is not supported");
                }
                mainName = ResolveTarget("", r.attribute("Target").value());
                break;
            }
        }
    }
    if (mainName.empty() || !t.FindPart(mainName)) {
        t.Fail("the main document part is missing");
    }
    // Takes over the package's spelling, which can differ from the relationship's in case; the
    // folder and the relationships name are derived from it.
    mainName = t.FindPart(mainName)->Name;
    auto types = t.ContentTypes.Doc.document_element();
    // Has to be read before SetOverride below replaces it. The macro test comes first so that such
    // files get the more precise message.
    const std::string type = ContentTypeOf(types, mainName);
    if (type.find("macroEnabled") != std::string::npos) {
        t.Fail("it is a macro-enabled document (.docm, .dotm), which is not accepted");
    }
    if (type != kTypeDocument && type != kTypeTemplate) {
        t.Fail("the main part is not a Word document (content type '" + type + "')");
    }
    // A template (.dotx) filled here is saved as a document, which Word wants to
    // be declared as one.
    SetOverride(types, mainName, kTypeDocument);
    t.Parse(t.Main, mainName);
    auto root = t.Main.Doc.document_element();
    // The code looks up elements by literal names such as "w:p", so a document that binds the same
    // namespace to another prefix would seem empty. It is refused instead.
    if (std::string_view(root.name()) != "w:document" ||
        std::string_view(root.attribute("xmlns:w").value()) != kNsW) {
        for (auto a : root.attributes()) {
            if (std::string_view(a.value()) == kNsWStrict) {
                t.Fail("it is a Strict Open XML document, which is not supported");
            }
        }
        t.Fail("the main part is not a WordprocessingML document with the usual 'w' prefix");
    }
    if (!root.child("w:body")) {
        t.Fail("the main part has no body");
    }
    // For "word/document.xml" the folder is "word", the file "document.xml" and the relationships
    // part "word/_rels/document.xml.rels". A main part in the package root has no slash to skip.
    const std::string folder = FolderOf(t.Main.Name);
    const std::string file = t.Main.Name.substr(folder.empty() ? 0 : folder.size() + 1);
    t.MainRelsName = ResolveTarget(folder, "_rels/" + file + ".rels");
    t.Parse(t.MainRels, t.MainRelsName);
    // MainTarget searches MainRels, so the styles and settings can be looked up only after that
    // part is parsed.
    if (const std::string styles = t.MainTarget(kRelStyles); !styles.empty()) {
        t.Parse(t.Styles, styles);
    }
    if (const std::string settings = t.MainTarget(kRelSettings); !settings.empty()) {
        t.Parse(t.Settings, settings);
    }
    for (const auto* part : {&t.Styles, &t.Settings}) {
        const char* expected = part == &t.Styles ? "w:styles" : "w:settings";
        // FormatStyle and UpdateFieldsOnOpen add children straight to these roots, so a part of
        // another kind is refused here.
        if (!part->Name.empty() &&
            std::string_view(part->Doc.document_element().name()) != expected) {
            t.Fail("part " + part->Name + " is not " + expected);
        }
    }
    // Drawing ids are unique in the whole document, headers and footers included.
    for (const auto& part : t.Parts) {
        if (!EndsWith(part.Name, ".xml")) {
            continue;
        }
        const std::string& xml = part.Bytes;
        // Searches the raw text, which covers headers and footers without parsing them. The blank
        // after docPr is also the one that starts " id=", and an id found behind the closing '>'
        // belongs to another element.
        for (size_t at = xml.find("docPr "); at != std::string::npos;
             at = xml.find("docPr ", at + 1)) {
            const size_t end = xml.find('>', at);
            const size_t id = xml.find(" id=\"", at);
            if (id != std::string::npos && id < end) {
                // Skips the five characters of ` id="`. For id="7" the value is 7 and the next id
                // becomes 8.
                const unsigned long value = std::strtoul(xml.c_str() + id + 5, nullptr, 10);
                // The lower bound is the current value, so a smaller id found later does not bring
                // the counter down. The upper bound keeps a huge id in the file from overflowing
                // it.
                t.NextDocPrId = static_cast<unsigned>(
                    std::clamp<unsigned long>(value + 1, t.NextDocPrId, 1u << 30));
            }
        }
    }
    return TDocxTemplate(std::move(impl));
}

// Includes the paragraphs in tables and text boxes but not headers or footers. Each paragraph, the
// last one too, ends with a line feed.
std::string TDocxTemplate::BodyText() const {
    std::vector<pugi::xml_node> paragraphs;
    CollectByName(Impl_->Body(), "w:p", paragraphs);
    std::string text;
    for (auto p : paragraphs) {
        text += ParagraphText(p) + "\n";
    }
    return text;
}

// Word often splits a phrase over several runs, so the texts of a paragraph are joined, searched
// as one string, and the matches mapped back to their nodes. A placeholder that runs over a
// paragraph end is not found. Returns the number of replacements.
int TDocxTemplate::ReplacePlaceholder(std::string_view placeholder, std::string_view value) {
    // An empty placeholder would be found at the same offset again and again, and the search below
    // would not end.
    if (placeholder.empty()) {
        return 0;
    }
    const std::string replacement = PlainText(value);
    std::vector<pugi::xml_node> paragraphs;
    CollectByName(Impl_->Body(), "w:p", paragraphs);
    int count = 0;
    for (auto p : paragraphs) {
        std::vector<pugi::xml_node> nodes;
        CollectTexts(p, nodes);
        std::vector<std::string> texts;
        // The offset in the joined text at which each node begins, in step with nodes and texts.
        std::vector<size_t> starts;
        std::string all;
        for (auto n : nodes) {
            starts.push_back(all.size());
            texts.emplace_back(n.text().get());
            all += texts.back();
        }
        std::vector<size_t> found;
        // Matches do not overlap: "aa" is found once in "aaa". All are located before anything is
        // changed, so a value that contains the placeholder is not replaced again.
        for (size_t at = all.find(placeholder); at != std::string::npos;
             at = all.find(placeholder, at + placeholder.size())) {
            found.push_back(at);
        }
        // From the last occurrence back, so the earlier ones keep their offsets.
        std::set<size_t> changed;
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const size_t begin = *it, end = begin + placeholder.size();
            // Gives the last node that starts at or before the offset. With "Dear {na" and "me},"
            // the starts are 0 and 8; "{name}" covers 5 to 10, so its first character is in node 0
            // and its last in node 1.
            auto nodeAt = [&](size_t offset) {
                return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                           starts.begin()) -
                       1;
            };
            // The node that holds the first character (skipping empty nodes) and the last.
            size_t i = nodeAt(begin), j = nodeAt(end - 1);
            while (texts[i].size() <= begin - starts[i]) {
                ++i;
            }
            if (i == j) {
                texts[i].replace(begin - starts[i], placeholder.size(), replacement);
            } else {
                // The value goes into the node with the first character and so takes that run's
                // formatting. In the example node 0 becomes "Dear " plus the value, and node 1
                // keeps what follows offset 11 - 8 = 3, the comma.
                texts[i] = texts[i].substr(0, begin - starts[i]) + replacement;
                for (size_t k = i + 1; k < j; ++k) {
                    // Nodes in between are emptied, not removed, so the indexes stay in step with
                    // starts for the earlier matches.
                    texts[k].clear();
                    changed.insert(k);
                }
                texts[j] = texts[j].substr(end - starts[j]);
                changed.insert(j);
            }
            changed.insert(i);
            ++count;
        }
        // Writes back the changed nodes alone, each once even if several matches touched it; the
        // others keep their markup as it was.
        for (size_t k : changed) {
            SetText(nodes[k], texts[k]);
        }
    }
    return count;
}

void TDocxTemplate::ReplaceRequiredPlaceholder(std::string_view placeholder,
                                               std::string_view value) {
    if (ReplacePlaceholder(placeholder, value) == 0) {
        throw EWordError("Document '" + Impl_->Name + "' has no placeholder \"" +
                         std::string(placeholder) + "\"");
    }
}

// Empty when the template has no such style or no styles part.
std::string TDocxTemplate::StyleIdOf(std::string_view builtinName) const {
    return Impl_->FindStyle(builtinName).attribute("w:styleId").value();
}

// This is the id of the base style, not its name, and it is empty when the style is missing or has
// no base.
std::string TDocxTemplate::BaseStyleIdOf(std::string_view builtinName) const {
    return Impl_->FindStyle(builtinName).child("w:basedOn").attribute("w:val").value();
}

// Changes the style if the template has it and otherwise creates it as a paragraph style. The id
// of an existing style is kept, so paragraphs that use it stay linked.
void TDocxTemplate::FormatStyle(std::string_view builtinName, const TRunFormat& run,
                                const TParagraphFormat& paragraph) {
    TImpl& t = *Impl_;
    if (t.Styles.Name.empty()) {
        t.AddXmlPart(t.Styles, "styles.xml", "w:styles", kRelStyles,
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    }
    pugi::xml_node style = t.FindStyle(builtinName);
    TParagraphFormat para = paragraph;
    if (!style) {
        const std::string name = BuiltinStyleName(builtinName);
        std::string id = WordStyleId(name);
        std::set<std::string> ids;
        for (auto s : t.Styles.Doc.document_element().children("w:style")) {
            ids.insert(s.attribute("w:styleId").value());
        }
        // An id can be in use by a style with another name. If "Heading1" is taken, the next one
        // tried is "Heading12", the id with a 2 after it.
        for (int k = 2; ids.count(id); ++k) {
            id = WordStyleId(name) + std::to_string(k);
        }
        style = t.Styles.Doc.document_element().append_child("w:style");
        SetAttr(style, "w:type", "paragraph");
        SetAttr(style, "w:styleId", id);
        SetAttr(OrderedChild(style, "w:name"), "w:val", name);
        // Normal must not be based on itself, and without a Normal in the template there is no id
        // to refer to.
        if (const std::string normal = StyleIdOf("Normal"); !normal.empty() && name != "Normal") {
            SetAttr(OrderedChild(style, "w:basedOn"), "w:val", normal);
            SetAttr(OrderedChild(style, "w:next"), "w:val", normal);
        }
        // Nine characters means a single digit after "heading ". Outline levels count from 0, so
        // "heading 3" gets 2. A level set by the caller wins, and a heading the template already
        // has does not get one from here.
        if (name.rfind("heading ", 0) == 0 && name.size() == 9 && !para.OutlineLevel) {
            para.OutlineLevel = name[8] - '1';
        }
    }
    WriteParagraphFormat(OrderedChild(style, "w:pPr"), para);
    WriteRunFormat(OrderedChild(style, "w:rPr"), run);
}

void TDocxTemplate::SetTablesParagraphStyle(std::string_view styleId) {
    // BaseStyleIdOf returns an empty id for a style without a base; the tables are then left as
    // they are.
    if (styleId.empty()) {
        return;
    }
    std::vector<pugi::xml_node> tables;
    // The top tables are enough, since CollectByName below also reaches the paragraphs of tables
    // nested in them.
    CollectTopTables(Impl_->Body(), tables);
    for (auto table : tables) {
        std::vector<pugi::xml_node> paragraphs;
        CollectByName(table, "w:p", paragraphs);
        for (auto p : paragraphs) {
            SetAttr(OrderedChild(OrderedChild(p, "w:pPr"), "w:pStyle"), "w:val",
                    XmlSafeText(styleId));
        }
    }
}

// In document order and unfiltered, so Word's own hidden bookmarks and repeated names are listed
// too.
std::vector<std::string> TDocxTemplate::BookmarkNames() const {
    std::vector<pugi::xml_node> marks;
    CollectByName(Impl_->Body(), "w:bookmarkStart", marks);
    std::vector<std::string> names;
    for (auto m : marks) {
        names.emplace_back(m.attribute("w:name").value());
    }
    return names;
}

bool TDocxTemplate::HasBookmark(std::string_view name) const {
    const auto names = BookmarkNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Uses the first bookmark of that name. Its place in the text is settled before the picture part
// is added, so a bookmark that cannot be used leaves no unused picture in the package.
void TDocxTemplate::InsertPictureAtBookmark(std::string_view bookmark, std::string bytes,
                                            double scalePercent) {
    TImpl& t = *Impl_;
    std::vector<pugi::xml_node> marks;
    CollectByName(t.Body(), "w:bookmarkStart", marks);
    pugi::xml_node mark;
    for (auto m : marks) {
        if (std::string_view(m.attribute("w:name").value()) == bookmark) {
            mark = m;
            break;
        }
    }
    if (!mark) {
        throw EWordError("Document '" + t.Name + "' has no bookmark '" + std::string(bookmark) +
                         "'");
    }
    // Must come before bytes is moved into MakePicture below; the drawing's size is taken from
    // this.
    const TPictureInfo info = SniffPicture(bytes);
    // The run goes right after the bookmark in its paragraph; a bookmark between
    // paragraphs or cells puts it at the start of the next paragraph.
    pugi::xml_node run;
    if (std::string_view(mark.parent().name()) == "w:p") {
        run = mark.parent().insert_child_after("w:r", mark);
    } else {
        pugi::xml_node paragraph;
        // Looks at what follows the bookmark among its siblings, then among those of each ancestor
        // up to the body, which gives the nearest paragraph after it. A sibling that is not a
        // paragraph, such as a table, is searched inside.
        for (auto n = mark; n && !paragraph && n != t.Body().parent(); n = n.parent()) {
            for (auto s = n.next_sibling(); s && !paragraph; s = s.next_sibling()) {
                if (std::string_view(s.name()) == "w:p") {
                    paragraph = s;
                } else {
                    std::vector<pugi::xml_node> inner;
                    CollectByName(s, "w:p", inner);
                    paragraph = inner.empty() ? pugi::xml_node() : inner.front();
                }
            }
        }
        if (!paragraph) {
            throw EWordError("Document '" + t.Name + "': bookmark '" + std::string(bookmark) +
                             "' is followed by no paragraph to hold a picture");
        }
        // w:pPr has to stay the first child of a paragraph, so the run goes behind it.
        auto pPr = paragraph.child("w:pPr");
        run = pPr ? paragraph.insert_child_after("w:r", pPr) : paragraph.prepend_child("w:r");
    }
    const std::string relId = t.AddPicture(MakePicture(std::move(bytes)), t.MainRelsRoot());
    auto root = t.Main.Doc.document_element();
    // The drawing's markup uses these prefixes, and a template without pictures may not declare
    // them.
    for (auto [prefix, ns] : {std::pair{"xmlns:wp", kNsWp}, std::pair{"xmlns:r", kNsR}}) {
        if (!root.attribute(prefix)) {
            root.append_attribute(prefix) = ns;
        }
    }
    TDrawing drawing;
    // The same factor serves both sides, so the proportions stay: at 50 percent a width of 200
    // becomes 100.
    drawing.Width = info.Width * scalePercent / 100.0;
    drawing.Height = info.Height * scalePercent / 100.0;
    AppendDrawing(run, drawing, relId, t.NextDocPrId++);
}

// --- sections and the end of the body -------------------------------------------------

void TDocxTemplate::SetPageMargins(const TPageSetup& page, bool titlePage) {
    // Applies to each section, unlike the header, footer and page number methods, which change the
    // first one alone.
    std::vector<pugi::xml_node> sections;
    CollectByName(Impl_->Body(), "w:sectPr", sections);
    if (sections.empty()) {
        sections.push_back(Impl_->FirstSection());
    }
    for (auto s : sections) {
        WritePageMargins(OrderedChild(s, "w:pgMar"), page);
        if (titlePage) {
            // The element without w:val means "on", so removing the attribute also turns on a
            // w:titlePg that the template had set to off.
            OrderedChild(s, "w:titlePg").remove_attribute("w:val");
        } else {
            s.remove_child("w:titlePg");
        }
    }
}

void TDocxTemplate::SetFirstSectionHeader(THeaderKind kind, const THeaderFooter& content,
                                          const std::vector<TPicture>& pictures) {
    Impl_->SetHeaderFooter(true, kind, content, pictures);
}

void TDocxTemplate::SetFirstSectionFooter(THeaderKind kind, const THeaderFooter& content,
                                          const std::vector<TPicture>& pictures) {
    Impl_->SetHeaderFooter(false, kind, content, pictures);
}

void TDocxTemplate::SetFirstSectionPageNumbers(TPageNumberFormat format, std::optional<int> start) {
    auto pgNum = OrderedChild(Impl_->FirstSection(), "w:pgNumType");
    SetAttr(pgNum, "w:fmt", NumberFormatValue(format));
    if (start) {
        SetAttr(pgNum, "w:start", std::to_string(*start));
    } else {
        // A start value from the template is taken out, so that the numbering is not restarted
        // when the caller gave none.
        pgNum.remove_attribute("w:start");
    }
}

void TDocxTemplate::AppendParagraph(const TRunFormat& mark) {
    auto body = Impl_->Body();
    auto last = body.last_child();
    // The last node can be a comment or white space, so it steps back to the last element. The
    // body's own w:sectPr must remain its last element, and the new paragraph goes in front of it.
    while (last && last.type() != pugi::node_element) {
        last = last.previous_sibling();
    }
    auto p = last && std::string_view(last.name()) == "w:sectPr"
                 ? body.insert_child_before("w:p", last)
                 : body.append_child("w:p");
    // The paragraph has no run, so the format is put on its paragraph mark, which gives an empty
    // line its height.
    if (mark != TRunFormat{}) {
        WriteRunFormat(OrderedChild(p.append_child("w:pPr"), "w:rPr"), mark);
    }
}

// --- tables ---------------------------------------------------------------------

struct TTemplateTable::TImpl {
    // A handle into the template's main document, not a copy: edits show up in the saved file, and
    // it is valid only as long as the template lives. Moving the template does not disturb it,
    // because the tree stays in the same TImpl.
    pugi::xml_node Table;
    std::string Name;

    // Read anew on each call, so counts and numbers follow AppendRow and DeleteRow.
    std::vector<pugi::xml_node> Rows() const { return ElementChildren(Table, "w:tr"); }
    // Rows count from 1, as in Word's object model; 0 and numbers past the end throw.
    pugi::xml_node Row(int row) const {
        const auto rows = Rows();
        if (row < 1 || row > static_cast<int>(rows.size())) {
            throw EWordError("Document '" + Name + "': table row " + std::to_string(row) +
                             " does not exist");
        }
        return rows[row - 1];
    }
    // Columns count the cells present in the row, so a cell that spans two grid columns counts as
    // one.
    pugi::xml_node Cell(int row, int column) const {
        const auto cells = ElementChildren(Row(row), "w:tc");
        if (column < 1 || column > static_cast<int>(cells.size())) {
            throw EWordError("Document '" + Name + "': table cell (" + std::to_string(row) + ", " +
                             std::to_string(column) + ") does not exist");
        }
        return cells[column - 1];
    }
};

int TTemplateTable::RowCount() const {
    return static_cast<int>(Impl_->Rows().size());
}

int TTemplateTable::CellCount(int row) const {
    return static_cast<int>(ElementChildren(Impl_->Row(row), "w:tc").size());
}

// Paragraphs are joined with "\r" and none follows the last. The text of a table nested in the
// cell is not included.
std::string TTemplateTable::CellText(int row, int column) const {
    std::string text;
    bool first = true;
    for (auto p : Impl_->Cell(row, column).children("w:p")) {
        text += (first ? "" : "\r") + ParagraphText(p);
        first = false;
    }
    return text;
}

// Adds to the end of the cell's last paragraph; text already there stays. Line breaks in the value
// become blanks, so this does not start new paragraphs.
void TTemplateTable::InsertText(int row, int column, std::string_view text) {
    auto cell = Impl_->Cell(row, column);
    auto p = cell.last_child();
    while (p && std::string_view(p.name()) != "w:p") {
        p = p.previous_sibling();
    }
    if (!p) {
        p = cell.append_child("w:p");
    }
    // The formatting of the last run, or else of the paragraph mark.
    std::vector<pugi::xml_node> runs;
    CollectByName(p, "w:r", runs);
    pugi::xml_node format =
        runs.empty() ? p.child("w:pPr").child("w:rPr") : runs.back().child("w:rPr");
    auto run = p.append_child("w:r");
    if (format) {
        // Copied before the w:t is appended because w:rPr has to come first in a run.
        auto rPr = run.append_copy(format);
        // Copied change-tracking marks would present the new text as part of someone's earlier
        // insertion or deletion.
        for (auto mark : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"}) {
            rPr.remove_child(mark);
        }
    }
    SetText(run.append_child("w:t"), PlainText(text));
}

// Copies the last row for its layout and empties the cells. Returns the number of the new row,
// which can be passed straight to InsertText.
int TTemplateTable::AppendRow() {
    const auto rows = Impl_->Rows();
    if (rows.empty()) {
        throw EWordError("Document '" + Impl_->Name + "': the table has no row to copy");
    }
    auto row = Impl_->Table.insert_copy_after(rows.back(), rows.back());
    // Word's identifiers of paragraphs and rows must stay unique.
    auto dropIds = [](pugi::xml_node n) {
        n.remove_attribute("w14:paraId");
        n.remove_attribute("w14:textId");
    };
    dropIds(row);
    for (auto cell : row.children("w:tc")) {
        bool kept = false;
        for (auto child = cell.first_child(); child;) {
            // Taken before the removal, since a removed node no longer leads to its neighbours.
            auto next = child.next_sibling();
            const std::string_view name = child.name();
            // The first paragraph stays with its w:pPr alone, so InsertText finds the paragraph
            // mark's formatting there. Further paragraphs and nested tables are removed, and
            // w:tcPr keeps the width and borders.
            if (name == "w:p" && !kept) {
                kept = true;
                dropIds(child);
                for (auto c = child.first_child(); c;) {
                    auto n = c.next_sibling();
                    if (std::string_view(c.name()) != "w:pPr") {
                        child.remove_child(c);
                    }
                    c = n;
                }
            } else if (name != "w:tcPr") {
                cell.remove_child(child);
            }
            child = next;
        }
        // Word treats a cell without a paragraph as damage to the file.
        if (!kept) {
            cell.append_child("w:p");
        }
    }
    return static_cast<int>(rows.size()) + 1;
}

// The rows below move up by one number, so a loop that deletes several should go from the last to
// the first.
void TTemplateTable::DeleteRow(int row) {
    Impl_->Table.remove_child(Impl_->Row(row));
}

void TTemplateTable::SetRowsAlignment(TAlign align) {
    // Set in the table's properties, so it places the table on the page and does not align the
    // text in its cells. Alignments other than center and right are written as "left".
    auto jc = OrderedChild(OrderedChild(Impl_->Table, "w:tblPr"), "w:jc");
    SetAttr(jc, "w:val",
            align == TAlign::Center  ? "center"
            : align == TAlign::Right ? "right"
                                     : "left");
}

int TDocxTemplate::TableCount() const {
    std::vector<pugi::xml_node> tables;
    CollectTopTables(Impl_->Body(), tables);
    return static_cast<int>(tables.size());
}

// Counts from 1 over the tables not inside another one. Copies of the returned object share one
// TImpl and so refer to the same table.
TTemplateTable TDocxTemplate::Table(int index) const {
    std::vector<pugi::xml_node> tables;
    CollectTopTables(Impl_->Body(), tables);
    if (index < 1 || index > static_cast<int>(tables.size())) {
        throw EWordError("Document '" + Impl_->Name + "' has no table " + std::to_string(index));
    }
    TTemplateTable table;
    table.Impl_ = std::make_shared<TTemplateTable::TImpl>();
    table.Impl_->Table = tables[index - 1];
    table.Impl_->Name = Impl_->Name;
    return table;
}

TTemplateTable TDocxTemplate::LastTable() const {
    const int count = TableCount();
    if (count == 0) {
        throw EWordError("Document '" + Impl_->Name + "' has no table");
    }
    return Table(count);
}

bool TDocxTemplate::HasTableOfContents() const {
    auto isToc = [](std::string_view code) {
        while (!code.empty() && code.front() == ' ') {
            code.remove_prefix(1);
        }
        // The blank or the end after "TOC" keeps out field codes that merely begin with these
        // letters. ` TOC \o "1-3" ` matches once its leading blank is skipped.
        return code.size() >= 3 && EqualNoCase(code.substr(0, 3), "TOC") &&
               (code.size() == 3 || code[3] == ' ');
    };
    std::vector<pugi::xml_node> codes;
    CollectByName(Impl_->Body(), "w:instrText", codes);
    for (auto c : codes) {
        if (isToc(c.text().get())) {
            return true;
        }
    }
    // Word stores a field either as runs with w:instrText or as one w:fldSimple with the code in
    // an attribute, so both forms are searched.
    std::vector<pugi::xml_node> simple;
    CollectByName(Impl_->Body(), "w:fldSimple", simple);
    return std::any_of(simple.begin(), simple.end(),
                       [&](pugi::xml_node f) { return isToc(f.attribute("w:instr").value()); });
}

// Computes nothing here: the setting makes Word update fields such as the table of contents and
// page references when it opens the document.
void TDocxTemplate::UpdateFieldsOnOpen() {
    TImpl& t = *Impl_;
    if (t.Settings.Name.empty()) {
        t.AddXmlPart(t.Settings, "settings.xml", "w:settings", kRelSettings,
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml");
    }
    SetAttr(OrderedChild(t.Settings.Doc.document_element(), "w:updateFields"), "w:val", "true");
}

std::string TDocxTemplate::SaveToBytes() const {
    const TImpl& t = *Impl_;
    const TXmlPart* xml[] = {&t.ContentTypes, &t.Main, &t.MainRels, &t.Styles, &t.Settings};
    std::vector<TPackagePart> parts;
    for (const auto& p : t.Parts) {
        // The old bytes go out unchanged unless one of the trees was read from this part, so parts
        // this code does not parse are kept as they were.
        std::string bytes = p.Bytes;
        for (const TXmlPart* x : xml) {
            // An exact comparison is enough, because Parse stored the name as the package spells
            // it.
            if (!x->Added && x->Name == p.Name) {
                bytes = XmlPartBytes(x->Doc);
            }
        }
        parts.push_back({p.Name, std::move(bytes)});
    }
    for (const TXmlPart* x : xml) {
        if (x->Added) {
            parts.push_back({x->Name, XmlPartBytes(x->Doc)});
        }
    }
    for (const auto& m : t.Media) {
        parts.push_back(m);
    }
    return WriteZipPackage(parts);
}

// The package is built in memory before the file is touched, so an error while building it leaves
// an existing file alone.
void TDocxTemplate::Save(const fs::path& file) const {
    WriteFileAtomic(file, SaveToBytes());
}

void SetUpCustomReport(TDocxTemplate& t, const std::vector<TPicture>& logo,
                       const std::string& caption) {
    THeaderFooter header;
    TParagraph& captionLine = header.AddParagraph();
    captionLine.StyleId = t.StyleIdOf("header");
    captionLine.Format.Align = TAlign::Center;
    // Without a logo there must be no picture in the line: SetHeaderFooter throws when a drawing
    // names a picture that was not given.
    if (!logo.empty()) {
        TInline picture;
        picture.Kind = TInlineKind::Picture;
        picture.Drawing = {0, 50, 22, true, 0, -10};
        captionLine.Content.push_back(picture);
    }
    TRunFormat size;
    size.Size = 10.5;
    captionLine.AddText(caption, size);
    t.SetFirstSectionHeader(THeaderKind::Default, header, logo);
    THeaderFooter footer;
    TParagraph& number = footer.AddParagraph();
    number.Format.Align = TAlign::Center;
    size.Size = 9;
    // The "1" is the text kept in the field until Word works out the page number.
    number.AddField(" PAGE ", "1", size);
    t.SetFirstSectionFooter(THeaderKind::Default, footer);
    // The title page set below makes Word use the first-page footer on page one, so the same
    // footer is set for that kind too. No first-page header is set, so the logo and caption are
    // not placed there.
    t.SetFirstSectionFooter(THeaderKind::First, footer);
    t.SetFirstSectionPageNumbers(TPageNumberFormat::UpperRoman);
    TPageSetup page;
    page.TopMargin = page.BottomMargin = page.LeftMargin = 70.9;
    page.RightMargin = 56.7;
    page.Gutter = 11.35;
    page.HeaderDistance = 56.7;
    page.FooterDistance = 49.6;
    t.SetPageMargins(page, true);
    const std::pair<const char*, double> styles[] = {
        {"heading 1", 16},           {"heading 2", 14}, {"heading 3", 12},
        {"heading 4", 10.5},         {"heading 5", 9},  {"table of figures", 10},
        {"table of authorities", 10}};
    for (const auto& [name, points] : styles) {
        TRunFormat f;
        f.FontAscii = f.FontEastAsia = kFontSong;
        f.FontHAnsi = "Times New Roman";
        f.Size = points;
        // True for the five headings and false for the two table styles.
        f.Bold = std::string_view(name).rfind("heading", 0) == 0;
        TParagraphFormat spacing;
        spacing.LineSpacing = TLineSpacing{};
        spacing.SpaceBefore = spacing.SpaceAfter = 14;
        t.FormatStyle(name, f, spacing);
    }
    // Has to follow the loop: if "table of figures" was missing, FormatStyle has just created it
    // based on Normal, and before that there would be no base id and the tables would be left
    // alone.
    t.SetTablesParagraphStyle(t.BaseStyleIdOf("table of figures"));
}

} // namespace tavix::word
