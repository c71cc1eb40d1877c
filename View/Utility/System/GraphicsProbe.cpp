/*
 * Finds the major OpenGL version by creating a throwaway context, reading its version text and
 * parsing that. The result is kept in a function static, so probe() runs once per process.
 */
#include "View/Utility/System/GraphicsProbe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cctype>

int GraphicsProbe::openGLMajorVersion()
{
    // A 0 is cached too: a first call before the QGuiApplication exists fixes the answer at 0 for
    // the whole run.
    static const int major = probe();
    return major;
}

int GraphicsProbe::majorVersionFromText(const char* versionText)
{
    if (!versionText)
        return 0;
    for (const char* at = versionText; *at; ++at) {
        if (!std::isdigit(static_cast<unsigned char>(*at)))
            continue;
        int value = 0;
        const char* digit = at;
        // The bound keeps a long run of digits from overflowing the int.
        for (; std::isdigit(static_cast<unsigned char>(*digit)) && value < 1000; ++digit)
            value = value * 10 + (*digit - '0');
        if (*digit == '.')
            return value;
        // The loop's ++at then continues at the character that ended this number.
        at = digit - 1;
    }
    return 0;
}

int GraphicsProbe::probe()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    QOpenGLContext context;
    if (!context.create())
        return 0;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return 0;
    // glGetString needs the current context; a null result becomes 0 in the parser.
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_VERSION));
    const int major = majorVersionFromText(text);
    context.doneCurrent();
    return major;
}
