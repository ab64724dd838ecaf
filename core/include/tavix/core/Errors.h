#pragma once
// Exceptions of the core. Messages are UTF-8 texts shown to the user as they stand.

#include <stdexcept>
#include <string>

namespace tavix {

// Base of every error the core raises.
class ETavixError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should hold a number does not.
class EConvertError : public ETavixError {
public:
    using ETavixError::ETavixError;
};

// A file could not be opened, read or written; the message names the file.
class EFileError : public ETavixError {
public:
    using ETavixError::ETavixError;
};

// An XML file could not be loaded.
class EXmlError : public ETavixError {
public:
    using ETavixError::ETavixError;
};

} // namespace tavix
