/*
 * Builds the "О программе" dialog from a picture, the program's name, purpose and version, two
 * link labels and an OK button that accepts the dialog. The link labels are made in the
 * constructor but get their text only in showEvent, from the settings the dialog refers to. The
 * dialog holds those settings by reference, so they must outlive it.
 */
#include "shell/ui/about_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/app_settings.h"
#include "shell/ui/desktop.h"
#include "shell/ui/tool_icons.h"

namespace quorlex {

namespace {

QLabel* LinkLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Each activated link is passed to OpenOrTell together with the label's window and a message
    // that names the link.
    QObject::connect(label, &QLabel::linkActivated, [label](const QString& link) {
        OpenOrTell(label->window(), QUrl(link),
                   QStringLiteral("Не удалось открыть ссылку ") + link);
    });
    return label;
}

// What a link label shows: the address without its "mailto:".
QString LinkText(const std::string& target) {
    const QString link = QString::fromStdString(target);
    QString shown = link;
    if (shown.startsWith(QStringLiteral("mailto:"))) shown.remove(0, 7);
    // Both parts are escaped, so a '"' or '<' in the settings cannot break the anchor.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), shown.toHtmlEscaped());
}

}  // namespace

TAboutForm::TAboutForm(const QString& versionText, const AppSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      url_(LinkLabel(this, "LabelUrl")),
      mail_(LinkLabel(this, "LabelMail")) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе"));

    auto* picture = new QLabel(this);
    // The program's icon is drawn at 48 by 48 pixels and kept at the top beside the text.
    picture->setPixmap(MakeToolIcon(ToolIcon::Program).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(QStringLiteral("Quorlex"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* purpose = new QLabel(ApplicationTitle(), this);
    auto* version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("LabelVersion"));

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(purpose);
    text->addWidget(version);
    text->addSpacing(8);
    text->addWidget(url_);
    text->addWidget(mail_);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(text, 1);

    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutForm::showEvent(QShowEvent* event) {
    // The links follow the settings, which a hand edit may change between runs only.
    url_->setText(LinkText(settings_.url));
    mail_->setText(LinkText(settings_.mail));
    QDialog::showEvent(event);
}

}  // namespace quorlex
