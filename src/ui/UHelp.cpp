#include "ui/UHelp.h"

#include "settings/UStrings.h"
#include "ui/UDialogs.h"
#include "ui/UHelpText.h"
#include "ui/UMyHelp.h"
#include "ui/USizeGribPanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QFont HelpFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11); // 8 points at 96 dots an inch
    return font;
}
}

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Help"));
    setFont(HelpFont());
    resize(530, 334);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    reHelp = new THelpTextEdit(Panel1);
    reHelp->setReadOnly(true);
    reHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reHelp->setLineWrapMode(QTextEdit::WidgetWidth);
    reHelp->setPlainText(QStringLiteral("reHelp"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0); // the bevel already insets reHelp by 1 pixel
    panelLayout->addWidget(reHelp);

    SizeGripPanel1 = new TSizeGripPanel(this);
    SizeGripPanel1->setFixedHeight(41);
    btnOK = new QPushButton(QStringLiteral("&OK"), SizeGripPanel1);
    btnOK->setGeometry(16, 8, 75, 25);
    btnCopy = new QPushButton(QStringLiteral("&Copy"), SizeGripPanel1);
    btnCopy->setGeometry(120, 8, 75, 25);
    for (QPushButton* button : {btnOK, btnCopy}) {
        // Enter clicks the focused button; outside a dialog neither becomes a default button.
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    connect(btnOK, &QPushButton::clicked, this, &TfrmHelp::btnOKClick);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmHelp::btnCopyClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addWidget(SizeGripPanel1);

    setTabOrder(btnOK, btnCopy);
    setTabOrder(btnCopy, reHelp);
    btnOK->setFocus();
    PreviewKeys(this);
}

TfrmHelp::~TfrmHelp() = default;

void TfrmHelp::PreviewKeys(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TfrmHelp::SetHelpFile(const QString& fileName, int slot)
{
    FSlot = slot;
    setWindowTitle(FileNamePart(fileName));
    FFileName = fileName;
}

void TfrmHelp::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Window systems are given the program's name for an empty title; a
    // blank one shows the empty caption as it is.
    if (windowTitle().isEmpty() && windowHandle())
        windowHandle()->setTitle(QStringLiteral(" "));
    // Restoring a minimised window shows it again without a new showing.
    if (!event->spontaneous())
        Guarded([&] { FormShow(); });
}

void TfrmHelp::FormShow()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(reHelp->font());
    auto loader = std::make_unique<THelpLoader>(FFileName, *document);
    const bool more = loader->Step();
    document->setParent(reHelp); // reHelp owns it and frees the document it replaces
    reHelp->setDocument(document.release());
    if (more) {
        FLoader = std::move(loader);
        FLoadTimer.start(0, this);
    }
}

void TfrmHelp::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != FLoadTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    FLoadTimer.stop(); // an error ends the loading
    Guarded([&] { LoadStep(); });
}

void TfrmHelp::LoadStep()
{
    if (FLoader->Step())
        FLoadTimer.start(0, this);
    else
        FLoader.reset();
}

void TfrmHelp::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TfrmHelp::FormClose()
{
    HelpWindowsManager.ClearWindow(FSlot);
    deleteLater(); // freed once the events already queued for it are handled
}

bool TfrmHelp::eventFilter(QObject* watched, QEvent* event)
{
    // Key preview: the window sees each key once, at the widget it is sent to,
    // before that widget; the key then goes on as usual.
    if (event->type() == QEvent::KeyPress) {
        QWidget* target = focusWidget() ? focusWidget() : this;
        if (watched == target) {
            const auto* key = static_cast<QKeyEvent*>(event);
            FormKeyDown(key->key(), key->modifiers());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmHelp::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool held = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        || QGuiApplication::mouseButtons() != Qt::NoButton;
    if (key == Qt::Key_Escape && !held)
        close();
}

void TfrmHelp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmHelp::FormResize()
{
    reHelp->repaint();
}

void TfrmHelp::btnOKClick()
{
    close();
}

void TfrmHelp::btnCopyClick()
{
    // The whole text is copied, also the part of a large file not loaded yet.
    Guarded([&] {
        FLoadTimer.stop();
        while (FLoader && FLoader->Step()) {
        }
        FLoader.reset();
    });
    reHelp->selectAll();
    reHelp->copy();
}
