#pragma once

// Whether the machine can render with OpenGL, which the embedded monitoring
// web page needs. The probe creates an OpenGL context on an offscreen surface
// once per process, even when it fails; later questions answer from the cache.
class GraphicsProbe
{
public:
    // The major OpenGL version of a context the platform creates; 0 when no
    // context can be created or made current (or no GUI application exists).
    static int openGLMajorVersion();

    // The major version in a GL_VERSION text: the first number followed by
    // "." ("4.6 (Core Profile) Mesa" and "OpenGL ES 3.2" give 4 and 3); 0
    // when there is none.
    static int majorVersionFromText(const char* versionText);

private:
    static int probe();
};
