// Options.ini: the settings file in the program's folder. Read a key with a default, write a
// set of keys in order; a write rewrites the whole file through a temporary file, so a failed
// write leaves the old file as it was, and keeps the sections, keys and comments it does not
// touch. Text is UTF-8.
#pragma once

#include "UserError.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class OptionsError : public UserError {
public:
    using UserError::UserError;
};

class OptionsIni {
public:
    using Keys = QList<std::pair<QString, QString>>;

    // programfolder::file("Options.ini"): every window builds the same path.
    static QString defaultPath();

    // Reads the file as it is now; a missing file reads as empty, and so does one that exists
    // but cannot be read (readProblem tells). The object is meant to live within one handler:
    // other windows change the file at other moments.
    explicit OptionsIni(const QString &path = defaultPath());
    ~OptionsIni();
    OptionsIni(const OptionsIni &) = delete;
    OptionsIni &operator=(const OptionsIni &) = delete;

    const QString &path() const { return path_; }

    // Empty when the file was read or does not exist. Otherwise the message to show: which file
    // cannot be read, why, and what to do. Its values then read as empty.
    QString readProblem() const;

    // Sections and keys are matched without regard to case, as INI files are.
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback = QString()) const;
    // The value as a whole number, fallback when the key is missing. Throws OptionsError naming
    // the file, the section and the key for a value that is not a whole number.
    int intValue(const QString &section, const QString &key, int fallback) const;

    // Sets the keys of one section in the order given (a key the section lacks is added at its
    // end, a missing section at the end of the file) and saves the file. A value is one line:
    // a line break inside it becomes a blank. Throws OptionsError "Unable to write to <path>:
    // <reason>"; the file is then untouched.
    void write(const QString &section, const Keys &keys);

private:
    void save();

    QString path_;
    // Why the existing file could not be read; writing over it would lose it.
    QString readError_;
    // Comment lines after the last key: SimpleIni keeps only comments that precede an entry.
    QByteArray trailingComments_;
    struct Data;
    std::unique_ptr<Data> d_;
};
