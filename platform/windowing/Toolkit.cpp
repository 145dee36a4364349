// The widget toolkit's application object, made when the first window needs it.

#include "platform/framework/Log.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The dialogs' stored control fonts resolve to a face with the
// same metrics, so dialog units and text widths come out as designed.
void AddFontSubstitutes()
{
    for (const char* face : {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Microsoft Sans Serif", "Tahoma",
                             "Segoe UI", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

}  // namespace

void VsEnsureToolkit()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            VsLog(VsLogLevel::Warning, "windowing: the toolkit's application object has no widgets");
        VsThreadQueue::CurrentShared();
        return;
    }
    int* argc = nullptr;
    char** argv = VsQtArguments(&argc);
    auto* app = new QApplication(*argc, argv);
    app->setQuitOnLastWindowClosed(false);
    AddFontSubstitutes();
    // The system's default dialog font: 8 points at 96 dots per inch.
    QFont font(QStringLiteral("MS Shell Dlg"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    VsThreadQueue::CurrentShared();
}

bool VsToolkitReady()
{
    return QCoreApplication::instance() != nullptr;
}

bool VsToolkitOffscreen()
{
    return VsToolkitReady() && QGuiApplication::platformName() == QLatin1String("offscreen");
}

bool VsNobodyToAsk()
{
    VsEnsureToolkit();
    return VsToolkitOffscreen();
}
