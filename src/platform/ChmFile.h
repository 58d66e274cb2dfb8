#pragma once
// A compiled HTML help file, read with libchm: its pages, its keyword index, its context
// numbers and its default page. Nothing is extracted to disk.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct chmFile;

namespace sorvana {

class ChmFile {
public:
    struct Keyword {
        QString name;   // as the index lists it
        QString local;  // page inside the file, "/name.htm" or "/name.htm#anchor"
    };

    // nullptr when the file is missing or no help file.
    static std::unique_ptr<ChmFile> open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // The bytes of `path` inside the file ("/name.htm"); nothing when it has no such object.
    std::optional<QByteArray> read(const QString& path) const;
    // Every page (".htm", ".html") inside the file, as "/name.htm".
    QStringList pages() const;
    // The keyword index (the file's sitemap index), in its order.
    const QList<Keyword>& keywords() const { return keywords_; }
    // The page of a help context number, "/name.htm"; empty when the number is unknown.
    QString contextPage(quint32 context) const;
    // The page shown when nothing else is asked for.
    QString defaultPage() const { return defaultPage_; }

    // Text of a page: decoded by its declared character set (Windows-1252 without one).
    static QString decodeHtml(const QByteArray& bytes);
    // "<title>" of a page, empty without one.
    static QString htmlTitle(const QString& html);

private:
    explicit ChmFile(::chmFile* handle);
    void readSystem();
    void readIndex();

    ::chmFile* handle_;
    QList<Keyword> keywords_;
    QString defaultPage_;
};

// "/" put in front of a page name and backslashes turned into slashes.
QString chmObjectPath(const QString& name);

}  // namespace sorvana
