// The base of every error a person must act on: its text says what happened, to which file or
// record, and what to do. A window or a tool catches this one type and shows the text.
#pragma once

#include <QString>
#include <stdexcept>

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
