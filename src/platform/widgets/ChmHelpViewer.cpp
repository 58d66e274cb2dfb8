/*
 * Shows pages, pictures and style sheets of a compiled help file in a text browser beside a
 * filterable keyword list. Each public show call opens the file if needed, finds a page by
 * keyword, number or topic, loads it or puts a message in its place, and finally brings the window
 * forward. The browser requests its content by chm URLs, which loadResource answers from the open
 * file. An empty shownPage_ marks that a message is standing, and showPage depends on it.
 */
#include "platform/widgets/ChmHelpViewer.h"

#include "platform/ChmFile.h"
#include "platform/UrlOpener.h"
#include "platform/widgets/OperatorScale.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace sorvana {

namespace {

constexpr auto kWindowTitle = "Sorvana Fräsen Hilfe";

// Pages are addressed inside the help file by this scheme.
const QString kScheme = QStringLiteral("chm");

// A text browser whose pages and pictures come from the help file.
class ChmBrowser final : public QTextBrowser {
public:
    explicit ChmBrowser(QWidget* parent) : QTextBrowser(parent) {}
    // Borrowed from the viewer's file_, not owned; while it is null, loadResource returns nothing
    // for any URL.
    ChmFile* file = nullptr;

    QVariant loadResource(int type, const QUrl& url) override
    {
        if (!file || url.scheme() != kScheme)
            return {};
        const std::optional<QByteArray> bytes = file->read(url.path());
        if (!bytes)
            return {};
        // Pages and style sheets are handed over as decoded text; other types, such as pictures,
        // stay raw bytes.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return ChmFile::decodeHtml(*bytes);
        return *bytes;
    }
};

// Splits the anchor off before the path is set, because setPath would take '#' as part of the
// name: "a.htm#b" gives the path from "a.htm" and the fragment "b".
QUrl pageUrl(const QString& local)
{
    QUrl url;
    url.setScheme(kScheme);
    const qsizetype hash = local.indexOf(QLatin1Char('#'));
    url.setPath(chmObjectPath(hash < 0 ? local : local.left(hash)));
    if (hash >= 0)
        url.setFragment(local.mid(hash + 1));
    return url;
}

}  // namespace

ChmHelpViewer::ChmHelpViewer(UrlOpener& urls, QWidget* parent) : QWidget(parent, Qt::Window), urls_(urls)
{
    setObjectName(QStringLiteral("Hilfe"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));

    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(left);
    search_->setObjectName(QStringLiteral("Suchbegriff"));
    search_->setPlaceholderText(QStringLiteral("Stichwort eingeben"));
    index_ = new QListWidget(left);
    index_->setObjectName(QStringLiteral("Index"));
    leftLayout->addWidget(search_);
    leftLayout->addWidget(index_);
    page_ = new ChmBrowser(splitter);
    page_->setObjectName(QStringLiteral("Seite"));
    // The browser must not navigate by itself, so that linkClicked decides where each link goes.
    page_->setOpenLinks(false);
    splitter->addWidget(left);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(search_, &QLineEdit::textChanged, this, &ChmHelpViewer::filterIndex);
    // Enter opens the first entry the filter has left visible; with none left, nothing happens.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < index_->count(); ++i)
            if (!index_->item(i)->isHidden()) {
                indexChosen(index_->item(i));
                break;
            }
    });
    connect(index_, &QListWidget::itemActivated, this, &ChmHelpViewer::indexChosen);
    connect(index_, &QListWidget::itemClicked, this, &ChmHelpViewer::indexChosen);
    connect(page_, &QTextBrowser::anchorClicked, this, &ChmHelpViewer::linkClicked);
    connect(page_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { shownPage_ = url.scheme() == kScheme ? url.path() : QString(); });
    // Read at arm's length like every window of the program.
    scaleDesign(this, QSize(960, 680), operatorScale(this));
}

// Defined here, where ChmFile is complete; the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
ChmHelpViewer::~ChmHelpViewer() = default;

bool ChmHelpViewer::openFile(const QString& helpFile)
{
    // The same file, still on disk, is kept open with its index and page untouched.
    if (file_ && filePath_ == helpFile && QFileInfo::exists(helpFile))
        return true;
    // Detached before file_ is replaced, since the assignment destroys the old ChmFile the browser
    // points to.
    static_cast<ChmBrowser*>(page_)->file = nullptr;
    file_ = ChmFile::open(helpFile);
    // A failed open leaves the path empty, so the next call tries again.
    filePath_ = file_ ? helpFile : QString();
    shownPage_.clear();  // the same page name in another file is another page
    static_cast<ChmBrowser*>(page_)->file = file_.get();
    index_->clear();
    if (!file_) {
        showMessage(QStringLiteral("Die Hilfedatei „%1“ kann nicht geöffnet werden.").arg(QFileInfo(helpFile).fileName()));
        return false;
    }
    for (const ChmFile::Keyword& k : file_->keywords()) {
        auto* item = new QListWidgetItem(k.name, index_);
        // The page travels with the entry, where indexChosen reads it back.
        item->setData(Qt::UserRole, k.local);
    }
    return true;
}

void ChmHelpViewer::showKeyword(const QString& helpFile, const QString& keyword)
{
    if (openFile(helpFile)) {
        // Setting the text also filters the index through textChanged. The filter matches
        // beginnings, while the page below needs the whole keyword, ignoring case; the first match
        // wins.
        search_->setText(keyword);
        QString local;
        for (const ChmFile::Keyword& k : file_->keywords())
            if (k.name.compare(keyword, Qt::CaseInsensitive) == 0) {
                local = k.local;
                break;
            }
        if (local.isEmpty())
            showMessage(QStringLiteral("Zum Stichwort „%1“ gibt es keine Hilfeseite.").arg(keyword));
        else
            showPage(local);
    }
    present();
}

void ChmHelpViewer::showContext(const QString& helpFile, int context)
{
    if (openFile(helpFile)) {
        // Negative numbers are sorted out before the cast, which would turn -1 into 4294967295.
        const QString local = context >= 0 ? file_->contextPage(quint32(context)) : QString();
        if (local.isEmpty())
            showMessage(QStringLiteral("Zur Hilfenummer %1 gibt es keine Hilfeseite.").arg(context));
        else
            showPage(local);
    }
    present();
}

void ChmHelpViewer::showTopic(const QString& helpFile, const QString& topic)
{
    if (openFile(helpFile)) {
        // A page name, else the page with that title, else the keyword.
        QString local;
        if (file_->read(topic))
            local = chmObjectPath(topic);
        // Reads and decodes page after page to compare titles, so it stops at once when the name
        // has already matched.
        for (const QString& p : file_->pages()) {
            if (!local.isEmpty())
                break;
            if (const auto bytes = file_->read(p);
                bytes && ChmFile::htmlTitle(ChmFile::decodeHtml(*bytes)).compare(topic, Qt::CaseInsensitive) == 0)
                local = p;
        }
        for (const ChmFile::Keyword& k : file_->keywords())
            if (local.isEmpty() && k.name.compare(topic, Qt::CaseInsensitive) == 0)
                local = k.local;
        // Unlike a missing keyword or number, an unknown topic leads to the default page without a
        // message.
        if (local.isEmpty())
            showPage(file_->defaultPage());
        else
            showPage(local);
    }
    // Also reached when the file could not be opened, so that the message is seen.
    present();
}

void ChmHelpViewer::close()
{
    // The qualification is needed: a plain close() would call this method again without end.
    QWidget::close();
}

QString ChmHelpViewer::currentPage() const
{
    return shownPage_;
}

void ChmHelpViewer::showPage(const QString& local)
{
    // After a message the browser may still name the page before it: then load it anew.
    const bool afterMessage = shownPage_.isEmpty();
    // afterMessage has to be taken before this call, because sourceChanged fills shownPage_ again.
    page_->setSource(pageUrl(local), QTextDocument::HtmlResource);
    if (afterMessage)
        page_->reload();
}

void ChmHelpViewer::showMessage(const QString& text)
{
    shownPage_.clear();
    // The text may carry a file name or keyword, so it is escaped. Both values go into one arg
    // call, which leaves a "%1" inside them alone.
    page_->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><p>%2</p></body></html>")
                       .arg(QString::fromUtf8(kWindowTitle), text.toHtmlEscaped()));
}

void ChmHelpViewer::filterIndex(const QString& text)
{
    // Matches beginnings regardless of case: "fr" keeps "Fräsen". An empty text shows every entry
    // again.
    for (int i = 0; i < index_->count(); ++i)
        index_->item(i)->setHidden(!index_->item(i)->text().startsWith(text, Qt::CaseInsensitive));
}

void ChmHelpViewer::indexChosen(QListWidgetItem* item)
{
    if (item)
        showPage(item->data(Qt::UserRole).toString());
}

void ChmHelpViewer::linkClicked(const QUrl& url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
        url.scheme() == QLatin1String("mailto")) {
        urls_.open(url);
        return;
    }
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        page_->scrollToAnchor(url.fragment());
        return;
    }
    // A relative link is resolved against the current page: from chm:/a/b.htm, "c.htm" becomes
    // chm:/a/c.htm. Targets with another scheme are ignored.
    const QUrl target = page_->source().resolved(url);
    if (target.scheme() == kScheme)
        page_->setSource(target, QTextDocument::HtmlResource);
}

void ChmHelpViewer::present()
{
    show();
    raise();
    activateWindow();
}

}  // namespace sorvana
