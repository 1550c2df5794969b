#ifndef CSHAREDICONSTYLE_H
#define CSHAREDICONSTYLE_H

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's style, handing out one icon per title-bar button. Qt's
// styles make those icons from a new pixmap on every call, and a document's
// title bar asks at every paint; each new pixmap left its scaled copies in
// the pixmap cache, so a resident program grew with every document it showed.
class CSharedIconStyle : public QProxyStyle
{
public:
    explicit CSharedIconStyle(QStyle *style = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> titleBarIcons;
};

#endif // CSHAREDICONSTYLE_H
