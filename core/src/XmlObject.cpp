#include "tavix/core/XmlObject.h"

#include "tavix/core/Encoding.h"
#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/TextFile.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace tavix {
namespace {

// The encoding named in the XML declaration, or an empty text.
std::string DeclaredEncoding(std::string_view bytes) {
    std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 256));
    if (head.substr(0, 5) != "<?xml") {
        return {};
    }
    size_t end = head.find("?>");
    size_t at = head.find("encoding");
    if (at == std::string_view::npos || (end != std::string_view::npos && at > end)) {
        return {};
    }
    size_t open = head.find_first_of("\"'", at);
    if (open == std::string_view::npos) {
        return {};
    }
    size_t close = head.find(head[open], open + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(head.substr(open + 1, close - open - 1));
}

bool IsChineseCodePage(std::string_view name) {
    return SameTextAscii(name, "gb2312") || SameTextAscii(name, "gbk") ||
           SameTextAscii(name, "gb18030") || SameTextAscii(name, "cp936");
}

} // namespace

TXmlObject::TXmlObject() : Document_(std::make_unique<pugi::xml_document>()) {}

TXmlObject::~TXmlObject() = default;

pugi::xml_node TXmlObject::GetRoot() const {
    return Document_->document_element();
}

pugi::xml_node TXmlObject::FindChildByAttribute(std::string_view attrName,
                                                std::string_view attrValue) const {
    const std::string name(attrName);
    for (pugi::xml_node child : GetRoot().children()) {
        pugi::xml_attribute attr = child.attribute(name.c_str());
        if (attr && attrValue == attr.value()) {
            return child;
        }
    }
    return {};
}

void TXmlObject::LoadFromFile(const std::filesystem::path& fileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytesSteady(fileName);
    } catch (const ETavixError&) {
        throw EXmlError(std::string(kXmlLoadError));
    }
    // The parser knows the Unicode encodings only; files declared in a Chinese
    // code page are decoded here and parsed as UTF-8.
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (IsChineseCodePage(DeclaredEncoding(bytes))) {
        bytes = GbkToUtf8(bytes);
        encoding = pugi::encoding_utf8;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, encoding);
    if (!result || !doc->document_element()) {
        throw EXmlError(std::string(kXmlLoadError));
    }
    Document_ = std::move(doc);
}

void TXmlObject::SaveToFile(const std::filesystem::path& fileName) const {
    std::ostringstream out;
    // The bytes are always UTF-8; a declaration that names another encoding (a
    // file loaded from the Chinese code page) would have the file misread on the
    // next load, so the copy written names UTF-8.
    pugi::xml_node declaration = Document_->first_child();
    pugi::xml_attribute declared = declaration.type() == pugi::node_declaration
                                       ? declaration.attribute("encoding")
                                       : pugi::xml_attribute();
    if (declared && !SameTextAscii(declared.value(), "UTF-8")) {
        pugi::xml_document copy;
        copy.reset(*Document_);
        copy.first_child().attribute("encoding") = "UTF-8";
        copy.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    } else {
        Document_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    }
    WriteFileAtomic(fileName, out.str());
}

} // namespace tavix
