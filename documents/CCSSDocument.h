#pragma once

#include "documents/TextFileDocument.h"

// A CSS style sheet.
class CCSSDocument : public TextFileDocument
{
    Q_OBJECT
public:
    using TextFileDocument::TextFileDocument;
};
