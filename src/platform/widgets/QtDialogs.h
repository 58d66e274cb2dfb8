#pragma once
#include "platform/Dialogs.h"

class QWidget;

namespace sorvana {

// Message boxes and file dialogs of the toolkit, owned by the program's active window (the
// given window when none is). Buttons are German even where the toolkit's translations
// are missing.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void error(const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> saveFileName(const FileDialogSpec& spec) override;
    std::optional<QString> openFileName(const FileDialogSpec& spec) override;

private:
    QWidget* owner() const;
    QWidget* parent_;
};

// "Tooldaten|*.tol" as the toolkit's dialogs write it: "Tooldaten (*.tol)".
QString toolkitNameFilter(const QString& programFilter);

}  // namespace sorvana
