// Entry fields receive Latin letters whatever keyboard layout is active: a Cyrillic
// letter becomes the Latin letter on the same key of a US keyboard (ЙЦУКЕН -> QWERTY),
// and every letter is upper case. Callsign fields take the "/" key too: on the Russian layout
// it gives ".", which no callsign holds.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace keyboardlatin {

enum class Field { Text, Callsign };

// The text as an upper-case entry field of that kind holds it.
QString toLatinUpper(const QString &text, Field field = Field::Text);

// Puts a line edit into that mode, for typed and for programmatic text alike.
void makeUpperCaseLatin(QLineEdit *edit, Field field = Field::Text);

} // namespace keyboardlatin

class LatinUpperValidator : public QValidator {
    Q_OBJECT
public:
    LatinUpperValidator(keyboardlatin::Field field, QObject *parent) : QValidator(parent), field_(field) {}
    State validate(QString &input, int &pos) const override;

private:
    keyboardlatin::Field field_;
};
