#pragma once
// Modal message boxes. Production shows the toolkit's boxes; tests use a scripted
// double that records every text and answers from a queue.

#include <QString>

namespace sorvana {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Error box: error icon, OK button, title "Fehler".
    virtual void error(const QString& text) = 0;
    // Question box with the given title: question icon, buttons yes and no. True on yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // Confirmation box: question icon, buttons yes and no, title "Bestätigen". True on yes.
    virtual bool confirm(const QString& text) = 0;
};

}  // namespace sorvana
