/*
 * Builds the About form: a drawn picture, the program's name and description, a clickable web host
 * label and a read-only list of supported modules. Everything is stacked in one vertical layout on
 * a frame that fills the form. The form filters Label5's events: a left-button release there opens
 * the web address in the desktop's browser, and every other event goes on to the TFormDat filter.
 */
#include "Panel_About.h"

#include "TabulkaPanelu.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The About picture: a stylised module rail, drawn rather than shipped as a file.
QPixmap ObrazekAbout()
{
    // 217 by 145 pixels with a transparent background; the rail is drawn at 4..213 across and
    // 20..125 down, leaving room for its 2-pixel outline.
    QPixmap pm(217, 145);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 145);
    g.setColorAt(0, QColor(70, 80, 96));
    g.setColorAt(1, QColor(36, 40, 48));
    p.setBrush(g);
    p.setPen(QPen(QColor(120, 130, 150), 2));
    p.drawRoundedRect(QRectF(4, 20, 209, 105), 8, 8);
    p.setPen(Qt::NoPen);
    // Four modules 40 wide at a pitch of 49 start at 16, 65, 114 and 163, so the last ends at 203,
    // inside the rail; each spans 34 to 112 down.
    for (int i = 0; i < 4; ++i) {
        const QRectF modul(16 + i * 49, 34, 40, 78);
        p.setBrush(QColor(205, 210, 218));
        p.drawRoundedRect(modul, 4, 4);
        // The indicator colour alternates: modules 0 and 2 get the orange one, modules 1 and 3 the
        // green one.
        p.setBrush(i % 2 ? QColor(40, 170, 90) : QColor(230, 150, 30));
        p.drawEllipse(QPointF(modul.center().x(), modul.top() + 14), 5, 5);
        p.setBrush(QColor(90, 96, 110));
        // Four bars at 32, 42, 52 and 62 below the module top, each 5 high, so the last ends at 67
        // within the 78-high module.
        for (int k = 0; k < 4; ++k)
            p.drawRect(QRectF(modul.left() + 6, modul.top() + 32 + k * 10, 28, 5));
    }
    return pm;
}

} // namespace

TForm_About::TForm_About(QWidget* parent) : TFormDat(parent)
{
    setObjectName(QStringLiteral("Form_About"));
    resize(750, 500);
    // The form paints its own background, so the panel's area never shows what lies behind it.
    setAutoFillBackground(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // Zero margins let the frame fill the whole form.
    auto* hl = new QVBoxLayout(this);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(panel);

    auto* Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ObrazekAbout());
    Image1->setAlignment(Qt::AlignCenter);

    auto* Label1 = new QLabel(QStringLiteral("Q_fl"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont velky = Label1->font();
    velky.setBold(true);
    // The program name is drawn at 2.4 times the label's point size, in bold.
    velky.setPointSizeF(velky.pointSizeF() * 2.4);
    Label1->setFont(velky);

    auto* Label2 = new QLabel(QStringLiteral("Konfigurační program modulů Ferrolink"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* Label3 = new QLabel(panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("verze 1.17.00"));
    auto* Label4 = new QLabel(QStringLiteral("Copyright © Ferrolink, všechna práva vyhrazena"), panel);
    Label4->setObjectName(QStringLiteral("Label4"));

    Label5 = new QLabel(panel);
    Label5->setObjectName(QStringLiteral("Label5"));
    // Only the host is shown; the click opens the full address.
    Label5->setText(QUrl(WebovaAdresa).host());
    QFont odkaz = Label5->font();
    odkaz.setUnderline(true);
    Label5->setFont(odkaz);
    QPalette pal = Label5->palette();
    pal.setColor(QPalette::WindowText, QColor(80, 150, 255));
    Label5->setPalette(pal);
    Label5->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so this form watches the label's events instead.
    Label5->installEventFilter(this);

    auto* Label6 = new QLabel(QStringLiteral("Podporované moduly"), panel);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont tucny = Label6->font();
    tucny.setBold(true);
    Label6->setFont(tucny);

    // The list sits on a bordered panel: read-only, drawn in normal colours, its text
    // selectable and scrollable.
    auto* panelMemo = new QFrame(panel);
    panelMemo->setObjectName(QStringLiteral("Panel2"));
    panelMemo->setFrameShape(QFrame::StyledPanel);
    Memo1 = new QPlainTextEdit(panelMemo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Without wrapping each entry keeps one line, and long ones scroll sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(TextPodporovanychModulu());
    auto* ml = new QVBoxLayout(panelMemo);
    ml->setContentsMargins(2, 2, 2, 2);
    ml->addWidget(Memo1);

    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(4);
    l->addWidget(Image1, 0, Qt::AlignHCenter);
    l->addWidget(Label1, 0, Qt::AlignHCenter);
    l->addWidget(Label2, 0, Qt::AlignHCenter);
    l->addWidget(Label3, 0, Qt::AlignHCenter);
    l->addWidget(Label4, 0, Qt::AlignHCenter);
    l->addWidget(Label5, 0, Qt::AlignHCenter);
    l->addSpacing(8);
    l->addWidget(Label6);
    // Stretch factor 1 gives the module list all the height the other widgets leave.
    l->addWidget(panelMemo, 1);
}

void TForm_About::Label5Click()
{
    QDesktopServices::openUrl(QUrl(WebovaAdresa));
}

bool TForm_About::eventFilter(QObject* obj, QEvent* ev)
{
    // The action fires on release of the left button; returning true keeps the label from handling
    // that event itself.
    if (obj == Label5 && ev->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
        Label5Click();
        return true;
    }
    return TFormDat::eventFilter(obj, ev);
}
