// Writes the seed documents of the document fuzz target into the folder given.
#include "FuzzReadDocument.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tavix_document_make_corpus FOLDER\n";
        return 2;
    }
    try {
        tavix::docfuzz::WriteSeedDocuments(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "tavix_document_make_corpus: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
