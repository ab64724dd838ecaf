#pragma once
// A small wrapper over an XML document, used for the report templates and the
// report outline files. The document element is the root; the wrapper works on
// the root's direct children.

#include <filesystem>
#include <memory>
#include <string_view>

#include <pugixml.hpp>

namespace tavix {

// The message of the error raised when a file cannot be loaded.
inline constexpr std::string_view kXmlLoadError = "载入Xml文件时发生错误！";

class TXmlObject {
public:
    TXmlObject();
    ~TXmlObject();
    TXmlObject(const TXmlObject&) = delete;
    TXmlObject& operator=(const TXmlObject&) = delete;

    pugi::xml_document& Document() { return *Document_; }
    // The document element; an empty node when the document has none.
    pugi::xml_node GetRoot() const;
    // The first direct child of the root, in document order, whose attribute
    // attrName equals attrValue; an empty node when there is none.
    pugi::xml_node FindChildByAttribute(std::string_view attrName,
                                        std::string_view attrValue) const;
    // Loads a file (any encoding its declaration names; texts become UTF-8).
    // A missing, unreadable or malformed file raises EXmlError with kXmlLoadError
    // and leaves the previous document as it was.
    void LoadFromFile(const std::filesystem::path& fileName);
    // Saves the document as UTF-8, atomically; an empty document is saved as the
    // XML declaration alone. Raises EFileError when the file cannot be written.
    void SaveToFile(const std::filesystem::path& fileName) const;

private:
    std::unique_ptr<pugi::xml_document> Document_;
};

} // namespace tavix
