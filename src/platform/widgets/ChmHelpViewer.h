#pragma once
// The program's own help viewer: a window with the keyword index at the left and the
// page at the right, read straight from the compiled help file.

#include "platform/HelpViewer.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;

namespace sorvana {

class ChmFile;
class UrlOpener;

class ChmHelpViewer final : public QWidget, public HelpViewer {
    Q_OBJECT
public:
    // Links to web pages go to `urls`.
    explicit ChmHelpViewer(UrlOpener& urls, QWidget* parent = nullptr);
    ~ChmHelpViewer() override;

    void showKeyword(const QString& helpFile, const QString& keyword) override;
    void showContext(const QString& helpFile, int context) override;
    void showTopic(const QString& helpFile, const QString& topic) override;
    void close() override;

    // The page shown, "/name.htm"; empty while a message stands in its place.
    QString currentPage() const;

private:
    bool openFile(const QString& helpFile);
    void showPage(const QString& local);
    void showMessage(const QString& text);
    void filterIndex(const QString& text);
    void indexChosen(QListWidgetItem* item);
    void linkClicked(const QUrl& url);
    void present();

    UrlOpener& urls_;
    std::unique_ptr<ChmFile> file_;
    QString filePath_;
    QString shownPage_;
    QLineEdit* search_ = nullptr;
    QListWidget* index_ = nullptr;
    QTextBrowser* page_ = nullptr;
};

}  // namespace sorvana
