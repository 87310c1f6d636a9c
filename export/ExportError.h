// What stops an export: a stored value that cannot be converted, a contact that holds one,
// or a file that cannot be written. Each carries the text the operator reads.
#pragma once

#include "UserError.h"

// A conversion of one stored value that failed; the text says which value and why.
class ConversionError : public UserError {
public:
    using UserError::UserError;
};

class ExportError : public UserError {
public:
    // row: the table row of the contact that stopped the export, -1 when no contact is to blame.
    explicit ExportError(const QString &message, int row = -1) : UserError(message), row_(row) {}
    int row() const { return row_; }

private:
    int row_;
};
