#pragma once
// Modal message boxes and file dialogs. Production shows the toolkit's boxes; tests use
// a scripted double that records every text and answers from a queue.

#include <QString>

#include <optional>

namespace sorvana {

// A file dialog as the program sets it up before each use.
struct FileDialogSpec {
    QString folder;         // the folder the dialog starts in
    QString filter;         // one entry as the program names it: "Tooldaten|*.tol"
    QString defaultSuffix;  // added when the operator types a name without extension
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Error box: error icon, OK button, title "Fehler".
    virtual void error(const QString& text) = 0;
    // Question box with the given title: question icon, buttons yes and no. True on yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // Confirmation box: question icon, buttons yes and no, title "Bestätigen". True on yes.
    virtual bool confirm(const QString& text) = 0;
    // Save dialog: asks before an existing file is overwritten and before a new one is
    // created. The chosen absolute path, or nothing when the operator cancels.
    virtual std::optional<QString> saveFileName(const FileDialogSpec& spec) = 0;
    // Open dialog: only an existing file can be chosen.
    virtual std::optional<QString> openFileName(const FileDialogSpec& spec) = 0;
};

// Texts of the program break lines with carriage returns; the toolkit breaks them with
// line feeds. "\r\n" is one break.
QString withLineBreaks(const QString& text);

}  // namespace sorvana
