#pragma once
#include "platform/Dialogs.h"

#include <QFont>
#include <QSize>

#include <functional>

class QWidget;

namespace sorvana {

// How large the program's boxes are: their text in this font, every button at least
// this size. The program gives the font and size of its main window's "Setzen", so a box
// is read and hit as easily as the buttons under the digits.
struct DialogLook {
    QFont font;
    QSize buttonSize;
};

// Message boxes and file dialogs of the toolkit, owned by the program's active window (the
// given window when none is), at operator scale. Buttons are German even where the
// toolkit's translations are missing; Enter takes the default button, Escape the "Nein"
// (or "OK" of an error box).
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // Where the look comes from; without it the boxes take a look scaled from the screen.
    void setLook(std::function<DialogLook()> look) { look_ = std::move(look); }
    void error(const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> saveFileName(const FileDialogSpec& spec) override;
    std::optional<QString> openFileName(const FileDialogSpec& spec) override;

    DialogLook look() const;

private:
    QWidget* owner() const;
    bool ask(const QString& title, const QString& text) const;
    std::optional<QString> runFileDialog(const FileDialogSpec& spec, bool open) const;

    QWidget* parent_;
    std::function<DialogLook()> look_;
};

// "Tooldaten|*.tol" as the toolkit's dialogs write it: "Tooldaten (*.tol)".
QString toolkitNameFilter(const QString& programFilter);

}  // namespace sorvana
