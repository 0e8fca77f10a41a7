#pragma once
// The one shader program of the GLES 2 renderer: a texture times the vertex colour (the quad's tint and
// opacity), positions in target pixels (origin top-left) turned into clip space by a uniform. Made on
// demand in the current context; forget() drops it without deleting anything when that context is gone.
#include <GLES2/gl2.h>

namespace engine {

class Gles2Program {
public:
    // Where the renderer's vertex attributes go.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kTexCoord = 1;
    static constexpr GLuint kColor = 2;

    Gles2Program() = default;
    ~Gles2Program(); // deletes the program: its context must be current
    Gles2Program(const Gles2Program&) = delete;
    Gles2Program& operator=(const Gles2Program&) = delete;

    // Builds the program if it is not there yet and makes it current for a target of this size. False when
    // the driver refuses it (logged once per context).
    bool use(int targetWidth, int targetHeight);
    void forget();

private:
    bool build();

    GLuint program_ = 0;
    GLint pixelsToClip_ = -1;
    bool failed_ = false;
};

} // namespace engine
