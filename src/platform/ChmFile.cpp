/*
 * Reads a compiled help file through chm_lib. open() takes the handle and loads the default page
 * and the keyword index once, while pages, contexts and contents are looked up in the file on each
 * call. All contents pass through read(), and object names are brought to one form by
 * chmObjectPath(), so paths from different tables can be compared and resolved alike.
 */
#include "platform/ChmFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <chm_lib.h>

namespace sorvana {

namespace {

// The caller makes sure that four bytes exist from `at`; there is no check here.
quint32 dwordAt(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 wordAt(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Callback for chm_enumerate(); the context must be a QStringList, as pages() and readIndex() pass
// it.
int collectObject(::chmFile*, chmUnitInfo* ui, void* context)
{
    static_cast<QStringList*>(context)->append(QString::fromUtf8(ui->path));
    return CHM_ENUMERATOR_CONTINUE;
}

// Text up to the zero byte at `at` of a strings table.
QString stringAt(const QByteArray& table, quint32 at)
{
    // Offsets come from the file: one past the table gives an empty text, and a text without a
    // zero byte runs to the table's end.
    if (at >= quint32(table.size()))
        return {};
    const qsizetype end = table.indexOf('\0', at);
    return QString::fromUtf8(table.mid(at, (end < 0 ? table.size() : end) - at));
}

}  // namespace

// "html\a.htm" becomes "/html/a.htm". An empty name becomes "/", which readSystem() tests for.
QString chmObjectPath(const QString& name)
{
    QString p = name;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p;
}

std::unique_ptr<ChmFile> ChmFile::open(const QString& path)
{
    if (!QFile::exists(path))
        return nullptr;
    ::chmFile* handle = chm_open(QFile::encodeName(path).constData());
    if (!handle)
        return nullptr;
    // From here the object owns the handle and closes it in its destructor. Missing system or
    // index data does not make open() fail; the fields just stay empty or fall back.
    std::unique_ptr<ChmFile> file(new ChmFile(handle));
    file->readSystem();
    file->readIndex();
    return file;
}

ChmFile::ChmFile(::chmFile* handle) : handle_(handle) {}

ChmFile::~ChmFile()
{
    chm_close(handle_);
}

std::optional<QByteArray> ChmFile::read(const QString& path) const
{
    chmUnitInfo ui;
    const QByteArray name = chmObjectPath(path).toUtf8();
    if (chm_resolve_object(handle_, name.constData(), &ui) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // The buffer may start uninitialized because a retrieval of fewer bytes than the full length
    // discards it. An empty object counts as found and gives empty bytes, not nullopt.
    QByteArray bytes(qsizetype(ui.length), Qt::Uninitialized);
    if (ui.length > 0 &&
        chm_retrieve_object(handle_, &ui, reinterpret_cast<unsigned char*>(bytes.data()), 0, LONGINT64(ui.length)) !=
            LONGINT64(ui.length))
        return std::nullopt;
    return bytes;
}

// Keeps the order of the enumeration, on which readSystem() relies when it falls back to the first
// page.
QStringList ChmFile::pages() const
{
    QStringList all;
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectObject, &all);
    QStringList result;
    for (const QString& p : all)
        if (p.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || p.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            result << p;
    return result;
}

QString ChmFile::contextPage(quint32 context) const
{
    // "#IVB": its length, then pairs of context number and offset of the page name in "#STRINGS".
    const std::optional<QByteArray> ivb = read(QStringLiteral("/#IVB"));
    const std::optional<QByteArray> strings = read(QStringLiteral("/#STRINGS"));
    if (!ivb || !strings || ivb->size() < 4)
        return {};
    // Pairs start after the four length bytes and take eight each: an object of 20 bytes has them
    // at 4 and 12. An incomplete pair at the end is ignored, and the first match decides.
    for (qsizetype at = 4; at + 8 <= ivb->size(); at += 8)
        if (dwordAt(*ivb, at) == context) {
            const QString page = stringAt(*strings, dwordAt(*ivb, at + 4));
            if (page.isEmpty())
                return {};
            if (read(page))
                return chmObjectPath(page);
            // Some compilers record the page with the folder it was compiled in; the
            // page is the one of that name inside the file.
            const QString name = page.mid(page.lastIndexOf(QLatin1Char('/')) + 1);
            // Only the part after the last slash counts, in any case: "docs/Feed.htm" finds
            // "/html/feed.htm". With several such pages the first one enumerated wins.
            for (const QString& p : pages())
                if (p.mid(p.lastIndexOf(QLatin1Char('/')) + 1).compare(name, Qt::CaseInsensitive) == 0)
                    return p;
            return {};
        }
    return {};
}

void ChmFile::readSystem()
{
    // "#SYSTEM": a version, then records of code, length and data; code 2 is the default page.
    if (const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"))) {
        for (qsizetype at = 4; at + 4 <= system->size();) {
            const quint16 code = wordAt(*system, at);
            const quint16 length = wordAt(*system, at + 2);
            // A record that claims more data than is left ends the walk; what was found before it
            // is kept.
            if (at + 4 + length > system->size())
                break;
            if (code == 2) {
                const QByteArray data = system->mid(at + 4, length);
                const qsizetype end = data.indexOf('\0');
                defaultPage_ = chmObjectPath(QString::fromUtf8(end < 0 ? data : data.left(end)));
            }
            // Steps over the four header bytes and the data: a record at 4 with length 10 leads to
            // 18. The step is at least 4, so the loop ends even on zero lengths.
            at += 4 + length;
        }
    }
    // "/" is what an empty default page turns into. Without any page the default stays empty.
    if (defaultPage_.isEmpty() || defaultPage_ == QLatin1String("/")) {
        const QStringList all = pages();
        defaultPage_ = all.isEmpty() ? QString() : all.first();
    }
}

// Uses the first .hhk object that can be read; an unreadable one is passed over for the next.
void ChmFile::readIndex()
{
    QStringList all;
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectObject, &all);
    for (const QString& p : all) {
        if (!p.endsWith(QLatin1String(".hhk"), Qt::CaseInsensitive))
            continue;
        const std::optional<QByteArray> bytes = read(p);
        if (!bytes)
            continue;
        const QString sitemap = decodeHtml(*bytes);
        // The lazy (.*?) stops at the nearest closing tag; a greedy one would swallow all entries
        // into a single match.
        static const QRegularExpression object(QStringLiteral("<object[^>]*text/sitemap[^>]*>(.*?)</object>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression param(
            QStringLiteral("<param\\s+name\\s*=\\s*\"([^\"]*)\"\\s+value\\s*=\\s*\"([^\"]*)\""),
            QRegularExpression::CaseInsensitiveOption);
        for (auto o = object.globalMatch(sitemap); o.hasNext();) {
            const QString inner = o.next().captured(1);
            Keyword k;
            // The first Name and the first Local win, so further pairs in the same object do not
            // change the keyword.
            for (auto m = param.globalMatch(inner); m.hasNext();) {
                const auto pm = m.next();
                if (pm.captured(1).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && k.name.isEmpty())
                    k.name = pm.captured(2);
                else if (pm.captured(1).compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0 && k.local.isEmpty())
                    k.local = chmObjectPath(pm.captured(2));
            }
            // An entry lacking either parameter, such as a heading without a page, is dropped.
            if (!k.name.isEmpty() && !k.local.isEmpty())
                keywords_ << k;
        }
        break;
    }
}

QString ChmFile::decodeHtml(const QByteArray& bytes)
{
    // Goes by a byte order mark or the charset in the page's meta tag, and assumes UTF-8 when
    // there is neither.
    if (auto encoding = QStringConverter::encodingForHtml(bytes)) {
        QStringDecoder decoder(*encoding);
        return decoder.decode(bytes);
    }
    // Reached when the page names a charset that Qt has no built-in converter for, such as
    // windows-1252. That decoder may be unavailable in a Qt build, hence the Latin-1 fallback,
    // which accepts any byte.
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid())
        return decoder.decode(bytes);
    return QString::fromLatin1(bytes);
}

// The first title, which may span lines, without the white space around it; empty when there is
// none.
QString ChmFile::htmlTitle(const QString& html)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto m = title.match(html);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace sorvana
