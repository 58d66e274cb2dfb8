#pragma once
// The help viewer: shows a compiled HTML help file at a keyword of its index, at a help
// context number or at a topic (a page name or page title). A missing file is reported
// by the viewer itself.

#include <QString>

namespace sorvana {

inline const QString kHelpFileName = QStringLiteral("Sorvana Fräsen Hilfe Version 15.chm");

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showKeyword(const QString& helpFile, const QString& keyword) = 0;
    virtual void showContext(const QString& helpFile, int context) = 0;
    virtual void showTopic(const QString& helpFile, const QString& topic) = 0;
    // Closes the viewer's window when it is open.
    virtual void close() = 0;
};

}  // namespace sorvana
