/*
 * Draws a recorded frame with OpenGL 3.3 into an offscreen framebuffer, which can then be copied
 * to the window or read back as an image. Init links the programs and makes the shared GL objects;
 * Draw then renders contexts aimed at textures, the screen contexts, the debug shapes and last the
 * 2D overlay. Screen drawing goes through Issue as closures, because with mDrawOnRead set the
 * calls are kept until DrawKept runs them. BlitToScreen and ReadPixels run kept calls before
 * touching the picture. The GL work, Shutdown included, needs a current context.
 */
#include "platform/kit/KitGLBackend.h"

#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitError.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitFont.h"
#include "platform/kit/KitGLShared.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <squish.h>

namespace kit
{

// uMirror turns each texture axis over separately: with 1 on an axis a coordinate of 0.2 becomes
// 0.8, with 0 it stays. The world position is passed on because the fragment stage works out point
// lights, fog depth and the view direction per pixel.
const char* const kWorldVertex = VX_KIT_MESH_VERTEX_HEAD R"(out vec3 vWorld;
out vec3 vNormal;
out vec3 vTangent;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vTangent = mat3(uModel) * aTangent;
    vUv = mix(aUv, vec2(1.0) - aUv, uMirror);
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

namespace
{

constexpr int32_t kMaxPointLights = 8;
// Has to stay within the 4 to 64 that Font::Load accepts, or texts are not drawn.
constexpr int32_t kFontPixelHeight = 15;

// The order of the steps matters: texture, vertex colour and tint first, then light capped at 1,
// then the highlight after the cap so that it can brighten past the texture, and fog last so that
// it covers all of it. A point light fades linearly: with radius 10, a pixel 5 away gets half.
// With fog from 100 to 300, a depth of 200 along the view axis mixes in half the fog colour. Init
// defines POINT_LIGHTS for one of the two builds.
const char* const kWorldFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uNormalMap;
uniform int uNormalMapped;
uniform vec2 uSpecular;
uniform vec2 uMirror;
uniform vec4 uTint;
uniform int uLit;
)" VX_KIT_FRAME_LIGHT_UNIFORMS R"(uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main()
{
    vec4 texel = texture(uTexture, vUv);
    vec4 color = texel * vColor * uTint;
    if (uLit != 0)
    {
        // both sides of a surface are lit, whichever way it winds
        vec3 n = normalize(vNormal);
        // a normal map in the frame of the tangent and the normal
        vec3 t = vTangent - n * dot(n, vTangent);
        if (uNormalMapped != 0 && dot(t, t) > 1e-8)
        {
            t = normalize(t);
            vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
            // a mirrored texture turns its normals over with it
            m.xy *= vec2(1.0) - 2.0 * uMirror;
            n = normalize(t * m.x + cross(n, t) * m.y + n * m.z);
        }
        if (dot(n, uEye - vWorld) < 0.0)
            n = -n;
        vec3 light = uAmbient + uSunColor * max(dot(n, uSunDirection), 0.0);
#ifdef POINT_LIGHTS
        for (int i = 0; i < uPointCount; ++i)
        {
            vec3 toLight = uPointPosition[i].xyz - vWorld;
            float d = length(toLight);
            float fade = clamp(1.0 - d / max(uPointPosition[i].w, 0.0001), 0.0, 1.0);
            light += uPointColor[i] * fade * max(dot(n, toLight / max(d, 0.0001)), 0.0);
        }
#endif
        // the light adds up to the surface's own colour at most: ground and
        // roofs in full sun show their texture as drawn, not washed out
        color.rgb *= min(light, vec3(1.0));
        // the sun's highlight, as strong as the texture's alpha says
        if (uSpecular.y > 0.0)
        {
            vec3 h = normalize(uSunDirection + normalize(uEye - vWorld));
            color.rgb += uSunColor * pow(max(dot(n, h), 0.0), max(uSpecular.x, 1.0)) * uSpecular.y * texel.a;
        }
    }
    if (uFog != 0)
    {
        float depth = dot(vWorld - uEye, uForward);
        float f = clamp((depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        color.rgb = mix(color.rgb, uFogColor, f);
    }
    fragColor = color;
}
)";

// Positions arrive in screen pixels from the top-left corner and y is turned over for GL: on a 640
// by 480 screen, pixel (320, 120) becomes (0, 0.5). Depth is a constant 0, since the overlay is
// drawn without a depth test and relies on draw order.
const char* const kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// uMode takes the kMode values below. Mode 2 reads coverage from the red channel, where the
// one-byte font atlas keeps it. In mode 3 a Y byte of 235 with Cb and Cr at 128 gives 1.164383 *
// 219 / 255, which is 1, so studio white becomes full white. Any other mode multiplies texture and
// vertex colour.
const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform int uMode;
out vec4 fragColor;
void main()
{
    vec4 t = texture(uTexture, vUv);
    if (uMode == 2)
        fragColor = vec4(vColor.rgb, vColor.a * t.r);
    else if (uMode == 3)
    {
        // "yuv_converter": BT.601 in studio range from the Y, Cb and Cr
        // planes (Cb and Cr centred on 128)
        float y = 1.164383 * (t.r - 16.0 / 255.0);
        float cb = texture(uTexture1, vUv).r - 128.0 / 255.0;
        float cr = texture(uTexture2, vUv).r - 128.0 / 255.0;
        vec3 rgb = vec3(y + 1.596027 * cr, y - 0.391762 * cb - 0.812968 * cr, y + 2.017232 * cb);
        fragColor = vColor * vec4(clamp(rgb, 0.0, 1.0), 1.0);
    }
    else
        fragColor = vColor * t;
}
)";

// The largest side of a render target the backend makes.
constexpr int32_t kMaxTargetSide = 8192;

// Overlay batch modes.
constexpr int32_t kModeColor = 1;
constexpr int32_t kModeFont = 2;
constexpr int32_t kModeYuv = 3;

// The technique that turns three one-byte planes (samplers 0, 1, 2) into
// colour.
constexpr const char* kYuvTechnique = "yuv_converter";

// "specexp" and "specmul" of a technique's parameter text ("name=value;"
// pairs); what is missing stays as it is.
void TechniqueSpecular(const std::string& parameters, float out[2])
{
    // The order matches uSpecular: exponent in x, strength in y. strtof stops at the ';' that ends
    // a value, so "specexp=20;specmul=0.5" gives 20 and 0.5. A name followed by no number gives 0.
    const char* const names[2] = {"specexp=", "specmul="};
    for (int i = 0; i < 2; ++i)
    {
        const size_t at = parameters.find(names[i]);
        if (at != std::string::npos)
            out[i] = std::strtof(parameters.c_str() + at + std::strlen(names[i]), nullptr);
    }
}

} // namespace

// Returns 0 and puts the driver's log into error when the source does not compile; the failed
// shader is deleted here, so the caller has nothing to release. On success the caller owns the
// shader.
GLuint CompileShader(GLenum kind, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages and links them, giving back 0 with the reason in error on failure. The
// early returns delete what was made before them, so a failed call leaves no GL object behind.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error)
{
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0)
        return 0;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0)
    {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps a deleted shader alive while it is attached to a program, so the program alone owns
    // both from here and deleting it frees them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Red is the lowest byte and alpha the highest: 0xFF0080FF gives 1.0, 0.502, 0.0 and 1.0. It
// writes four floats whatever the caller uses, so out needs room for four.
void ColorToFloats(uint32_t rgba, float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>((rgba >> (8 * i)) & 0xFFu) / 255.0f;
}

// Column-major 4x4 for GL: the view and projection of a kit context. The
// camera looks along its first rotation column, its second is left and its
// third up; GL's eye space looks down -z with x right and y up.
void ViewProjection(const ContextView& view, float out[16])
{
    // The rotation's columns are the camera's axes in the world, so dotting a point with them
    // gives its eye coordinates; the last entry of each row takes the camera position off.
    const Vector ahead = view.rotation.Column(0);
    const Vector left = view.rotation.Column(1);
    const Vector up = view.rotation.Column(2);
    const Vector& p = view.position;
    // eye rows: x = -left, y = up, z = -ahead
    const float rows[3][4] = {{-left.x, -left.y, -left.z, left.Dot(p)},
                              {up.x, up.y, up.z, -up.Dot(p)},
                              {-ahead.x, -ahead.y, -ahead.z, ahead.Dot(p)}};
    const float tx = std::tan(view.fovX * 0.5f * kDegToRad);
    const float ty = std::tan(view.fovY * 0.5f * kDegToRad);
    // The clamps keep the near plane above zero and the far plane beyond it, so the divisions by n
    // - f have a divisor other than zero.
    const float n = std::max(view.nearClip, 0.001f);
    const float f = std::max(view.farClip, n * 1.001f);
    // These map the near plane to -1 and the far plane to 1. With n = 1 and f = 100, a is -1.0202
    // and b is -2.0202: a point 1 ahead gets z = -1 over w = 1, and a point 100 ahead gets z = 100
    // over w = 100.
    const float a = (f + n) / (n - f);
    const float b = 2.0f * f * n / (n - f);
    float m[4][4] = {}; // row-major
    for (int c = 0; c < 4; ++c)
    {
        m[0][c] = rows[0][c] / tx;
        m[1][c] = rows[1][c] / ty;
        m[2][c] = a * rows[2][c];
        // w becomes the distance ahead of the camera, and GL's division by it gives the
        // perspective.
        m[3][c] = -rows[2][c];
    }
    m[2][3] += b;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = m[r][c];
}

// Builds the column-major matrix that scales first, then rotates, then moves: each rotation column
// is multiplied by its axis's scale, and the position fills entries 12 to 14, the fourth column.
void ModelMatrix(const Matrix3& rotation, const Vector& scale, const Vector& position, float out[16])
{
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            out[c * 4 + r] = rotation(r, c) * s[c];
        out[c * 4 + 3] = 0.0f;
    }
    out[12] = position.x;
    out[13] = position.y;
    out[14] = position.z;
    out[15] = 1.0f;
}

// Sets the states the world passes rely on, because the overlay leaves depth testing off. LEQUAL
// lets a surface at the same depth draw over an earlier one, and culling is off because the shader
// lights both sides of a triangle.
void SetWorldStates()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Points out of the side from which a, b, c run counterclockwise: (0,0,0), (1,0,0), (0,1,0) gives
// (0,0,1).
void TriangleNormal(const Vector& a, const Vector& b, const Vector& c, float out[3])
{
    Vector n = (b - a).Cross(c - a);
    n.Normalize();
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
}

namespace
{

// A file of the system (the font of a Debian package), not of the game's
// devices.
bool ReadSystemFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A render context built from a recorded view, for the kit's own visibility
// tests.
struct ViewContext
{
    Camera camera;
    RenderContext context;

    // The context is given the address of the sibling camera, so the two have to live together;
    // camera is declared first and is therefore destroyed after context. Sizes are raised to at
    // least 1, so an empty view does not hand over a zero size.
    explicit ViewContext(const ContextView& view)
    {
        camera.SetPosition(view.position);
        camera.SetRotationMatrix(view.rotation);
        context.SetCamera(&camera);
        context.SetSize(std::max(view.width, 1), std::max(view.height, 1));
        context.SetFOV(view.fovX, view.fovY);
        context.SetClipPlanes(view.nearClip, view.farClip);
        context.SetRenderFilterMask(view.filterMask);
    }
};

// Whether two views look through the same camera at the same size.
bool SameCamera(const ContextView& a, const ContextView& b)
{
    // Position and rotation are compared with a small tolerance, field of view and size exactly.
    // The clip planes are left out, so views that differ in those alone count as the same camera.
    return a.position.IsNear(b.position, 1e-4f) && a.rotation.IsNear(b.rotation, 1e-5f) && a.fovX == b.fovX &&
           a.fovY == b.fovY && a.width == b.width && a.height == b.height;
}

bool SameView(const ContextView& a, const ContextView& b)
{
    return SameCamera(a, b) && a.filterMask == b.filterMask;
}

// Whether a context puts the world on the screen.
bool DrawsOnScreen(const ContextDraw& context)
{
    return (context.entities > 0 || context.meshObjects > 0) && context.target.empty();
}

// Whether the world that a context draws on the screen is drawn again whole
// by the next context that draws there: one without a render loop looking
// through the same camera with the same vertical field of view and clip
// planes and a filter that lets through at least as much, at another size
// (the scene's context at its render size, over the main context). That
// one starts with a clear depth and covers every pixel of the first, so the
// first adds nothing.
bool DrawnAgainByNext(const std::vector<ContextDraw>& contexts, size_t index)
{
    const ContextDraw& context = contexts[index];
    if (context.renderLoop)
        return false;
    // The first later context that draws on the screen settles the answer, either way; contexts
    // that render into textures or saw nothing are passed over.
    for (size_t next = index + 1; next < contexts.size(); ++next)
    {
        const ContextDraw& later = contexts[next];
        if (!DrawsOnScreen(later))
            continue;
        const ContextView& a = context.view;
        const ContextView& b = later.view;
        // A later context with the same camera is excluded, because Draw puts it over this one
        // without clearing depth. The mask test wants each bit of the first view in the second:
        // 0101 against 1101 passes, 0101 against 0100 does not.
        return !later.renderLoop && !SameCamera(a, b) && a.position.IsNear(b.position, 1e-4f) &&
               a.rotation.IsNear(b.rotation, 1e-5f) && a.fovY == b.fovY && a.nearClip == b.nearClip &&
               a.farClip == b.farClip && (a.filterMask & ~b.filterMask) == 0;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// GLFrameDrawer

GLFrameDrawer::GLFrameDrawer() = default;

GLFrameDrawer::~GLFrameDrawer() = default;

// Needs a current GL context. On failure it returns false with the reason in error and leaves
// mReady unset, and Shutdown releases the objects made up to that point. A missing font is just a
// warning.
bool GLFrameDrawer::Init(int32_t width, int32_t height, std::string& error)
{
    if (epoxy_gl_version() < 33)
    {
        error = "the GL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ", 3.3 is needed";
        return false;
    }
    mWidth = width;
    mHeight = height;
    // The world program comes in two builds: one with the point lights' loop
    // and one without it, used in frames without point lights. A software
    // rasteriser pays for the loop in every pixel even when it runs no
    // round, about half of a lit pixel's cost.
    const auto defining = [](const char* source, const char* name)
    {
        // GLSL wants #version before anything else, so the define goes in right after the first
        // line.
        const std::string text = source;
        return text.substr(0, text.find('\n') + 1) + "#define " + name + "\n" +
               text.substr(text.find('\n') + 1);
    };
    const std::string withPoints = defining(kWorldFragment, "POINT_LIGHTS");
    // Each link in this chain runs only if the one before it worked, so error keeps the first
    // failure and the single test of mOverlayProgram covers them all.
    mWorldPlainProgram = LinkProgram(kWorldVertex, kWorldFragment, error);
    mWorldPointsProgram = mWorldPlainProgram ? LinkProgram(kWorldVertex, withPoints.c_str(), error) : 0;
    // An alias, not a program of its own: SetUpWorldProgram points it at one of the two builds,
    // and Shutdown deletes the builds alone.
    mWorldProgram = mWorldPlainProgram;
    // the terrain's, with and without its normal map
    const std::string mappedVertex = defining(kTerrainVertex, "NORMAL_MAP");
    const std::string mappedFragment = defining(kTerrainFragment, "NORMAL_MAP");
    mTerrainProgram = mWorldPointsProgram ? LinkProgram(kTerrainVertex, kTerrainFragment, error) : 0;
    mTerrainMappedProgram =
        mTerrainProgram ? LinkProgram(mappedVertex.c_str(), mappedFragment.c_str(), error) : 0;
    mOverlayProgram = mTerrainMappedProgram ? LinkProgram(kOverlayVertex, kOverlayFragment, error) : 0;
    if (mOverlayProgram == 0 || !InitLoopPrograms(error))
        return false;

    glGenTextures(1, &mColor);
    glBindTexture(GL_TEXTURE_2D, mColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        error = "the GL driver refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer";
        return false;
    }

    // the overlay samples its textures without wrapping around the edges
    glGenSamplers(1, &mOverlaySampler);
    // A bound sampler object overrides the texture's own filter and wrap settings, so the same
    // texture can still repeat in the world pass.
    glSamplerParameteri(mOverlaySampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(mOverlaySampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(mOverlaySampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(mOverlaySampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &mFontSampler);
    glSamplerParameteri(mFontSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(mFontSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(mFontSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(mFontSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &mWhiteTexture);
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
    // One white texel stands in where a draw has no texture, so the shaders can multiply by it
    // without a special case. A 1x1 texture has a single mipmap level, so it is complete for
    // mipmapped filters too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);

    // the overlay: position, texture coordinates, colour
    glGenVertexArrays(1, &mOverlayVao);
    glGenBuffers(1, &mOverlayVbo);
    glBindVertexArray(mOverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, mOverlayVbo);
    glEnableVertexAttribArray(0);
    // Offsets 0, 8 and 16 follow Vertex2D: two floats of position, two of texture coordinates,
    // then four colour bytes that GL scales from 0..255 to 0..1. A change to that struct has to be
    // repeated here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(16));

    // debug lines: position and colour through the world program
    glGenVertexArrays(1, &mLineVao);
    glGenBuffers(1, &mLineVbo);
    glBindVertexArray(mLineVao);
    glBindBuffer(GL_ARRAY_BUFFER, mLineVbo);
    // Sixteen bytes a vertex: three floats and a packed colour. Locations 1 and 2 get no array, so
    // the shader reads GL's current values for the normal and the texture coordinates.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));

    // posed (morphed) models, uploaded each frame
    glGenVertexArrays(1, &mPosedVao);
    glGenBuffers(1, &mPosedVbo);
    glBindVertexArray(mPosedVao);
    glBindBuffer(GL_ARRAY_BUFFER, mPosedVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ModelVertex), reinterpret_cast<void*>(24));
    glBindVertexArray(0);

    mFont = std::make_unique<Font>();
    std::vector<uint8_t> fontBytes;
    std::string fontError;
    if (!ReadSystemFile(Font::DefaultFontFile(), fontBytes) ||
        !mFont->Load(fontBytes, kFontPixelHeight, fontError))
    {
        ReportError(ErrorKind::Warning, (std::string("no font for texts (") + Font::DefaultFontFile() +
                                         ", the fonts-dejavu-core package): texts are not drawn")
                                            .c_str());
    }
    else
    {
        glGenTextures(1, &mFontTexture);
        glBindTexture(GL_TEXTURE_2D, mFontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     mFont->GetAtlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mReady = true;
    return true;
}

void GLFrameDrawer::Shutdown()
{
    // Kept calls hold names of GL objects that are about to be deleted, so they are dropped before
    // anything else.
    mKept.clear();
    // Init can fail after some programs were linked, so the program names are tested as well as
    // mReady. They are zeroed at the end, which makes a second call return here.
    if (!mReady && mWorldProgram == 0 && mOverlayProgram == 0)
        return;
    SetPassTiming(false);
    for (auto& entry : mMeshes)
    {
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        if (entry.second.ebo != 0)
            glDeleteBuffers(1, &entry.second.ebo);
    }
    mMeshes.clear();
    for (auto& entry : mTextures)
    {
        if (entry.second != 0)
            glDeleteTextures(1, &entry.second);
    }
    mTextures.clear();
    mShownRows.clear();
    // DrawWorld looks flat maps up by GL texture name. GL may hand a deleted name out again, so an
    // old entry would make a new normal map count as flat.
    mFlatNormalMaps.clear();
    for (auto& entry : mMemoryTextures)
    {
        if (entry.second.name != 0)
            glDeleteTextures(1, &entry.second.name);
    }
    mMemoryTextures.clear();
    // The glDelete calls ignore the name 0, so objects that Init did not reach need no test.
    const GLuint textures[3] = {mColor, mFontTexture, mWhiteTexture};
    glDeleteTextures(3, textures);
    glDeleteRenderbuffers(1, &mDepth);
    glDeleteFramebuffers(1, &mFramebuffer);
    const GLuint arrays[3] = {mOverlayVao, mLineVao, mPosedVao};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[3] = {mOverlayVbo, mLineVbo, mPosedVbo};
    glDeleteBuffers(3, buffers);
    const GLuint samplers[2] = {mOverlaySampler, mFontSampler};
    glDeleteSamplers(2, samplers);
    for (auto& [name, target] : mTargets)
    {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    mTargets.clear();
    ShutdownLoopPrograms();
    glDeleteProgram(mWorldPlainProgram);
    glDeleteProgram(mWorldPointsProgram);
    glDeleteProgram(mTerrainProgram);
    glDeleteProgram(mTerrainMappedProgram);
    glDeleteProgram(mOverlayProgram);
    mWorldProgram = mWorldPlainProgram = mWorldPointsProgram = mTerrainProgram = mTerrainMappedProgram =
        mOverlayProgram = 0;
    mReady = false;
}

// emplace inserts a key on its first use alone, so a problem met again in later frames is reported
// once. Shutdown does not clear mLogged, so that holds across a new Init too.
void GLFrameDrawer::LogOnce(const std::string& key, const std::string& message)
{
    if (mLogged.emplace(key, true).second)
        ReportError(ErrorKind::Warning, message.c_str());
}

// Renders the texture targets first, then the screen: clear, worlds in order, debug shapes,
// overlay. The frame has to stay unchanged during the call, since mDrawnViews holds pointers into
// its contexts. With mDrawOnRead set, the screen's GL calls come later, from DrawKept.
void GLFrameDrawer::Draw(const FrameRecord& frame)
{
    if (!mReady)
        return;
    ++mFrames;
    // the last frame's picture, when it was kept, was not wanted; its
    // queries were never begun
    mKept.clear();
    if (mFrames % 256 == 0)
        DropStaleMeshes();
    if (mPassTiming)
        CollectPassQueries(false);

    // contexts rendering into a texture first: the overlay shows their
    // pictures, and later frames may show them too, so they are always drawn
    for (const ContextDraw& context : frame.contexts)
    {
        if (context.target.empty())
            continue;
        // (drawn at once, however the picture is drawn)
        if (mPassTiming)
            SwitchPassQuery(kPassTargets);
        mInTarget = true;
        DrawTargetContext(context, frame);
        mInTarget = false;
    }
    if (mPassTiming)
        SwitchPassQuery(kPassCount);

    // Set after the targets, so their drawing is not kept even when the screen's is. It goes back
    // to false at the end of Draw.
    mKeeping = mDrawOnRead;
    const GLuint framebuffer = mFramebuffer;
    const int32_t width = mWidth;
    const int32_t height = mHeight;
    TimePass(kPassClear);
    Issue(
        [framebuffer, width, height]
        {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, width, height);
            // glClear is cut to the scissor rectangle, so the test has to be off for the whole
            // picture to be cleared.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });

    // every context that saw something, in priority order; a context looking
    // through the same view as one drawn before adds nothing, nor does one
    // that the next screen context draws again whole. One through
    // the same camera with another filter (the weather over the scene)
    // draws over the last one depth-tested against it; any other starts
    // with a clear depth.
    mDrawnViews.clear();
    for (size_t index = 0; index < frame.contexts.size(); ++index)
    {
        const ContextDraw& context = frame.contexts[index];
        // a context rendering into a texture leaves the screen alone
        if (!DrawsOnScreen(context) || DrawnAgainByNext(frame.contexts, index))
            continue;
        // Looks through all views drawn so far, while the depth decision below looks at the last
        // one alone. Take view A, then A with another mask, then A again: the second goes over the
        // first without a depth clear, the third is skipped.
        const bool seen = std::any_of(mDrawnViews.begin(), mDrawnViews.end(),
                                      [&](const ContextView* v) { return SameView(*v, context.view); });
        if (seen)
            continue;
        const bool over = !mDrawnViews.empty() && SameCamera(*mDrawnViews.back(), context.view);
        mDrawnViews.push_back(&context.view);
        if (!over)
            Issue([] { glClear(GL_DEPTH_BUFFER_BIT); });
        DrawWorld(context.view, frame, context.renderLoop ? &context : nullptr);
    }
    // debug output through the last world view, else the main context's
    ContextView mainView;
    // debugView may point at mainView, which is why that is declared outside the branch: it has to
    // live until DrawOverlay has projected the labels.
    const ContextView* debugView = mDrawnViews.empty() ? nullptr : mDrawnViews.back();
    if (debugView == nullptr)
    {
        const RenderContext& main = GetMainRenderContext();
        mainView.position = main.GetCamera().GetPosition();
        mainView.rotation = main.GetCamera().GetRotationMatrix();
        main.GetFinalFOV(mainView.fovX, mainView.fovY);
        main.GetClipPlanes(mainView.nearClip, mainView.farClip);
        main.GetSize(mainView.width, mainView.height);
        debugView = &mainView;
    }
    if (!frame.lines.empty() || !frame.boxes.empty() || !frame.debugTriangles.empty())
    {
        TimePass(kPassDebug);
        DrawDebug(*debugView, frame);
    }
    TimePass(kPassOverlay);
    DrawOverlay(frame, debugView);
    EndPictureTiming();
    Issue([] { glBindFramebuffer(GL_FRAMEBUFFER, 0); });
    // Counts the pictures that were really drawn: here when drawn at once, in DrawKept when kept.
    // A kept picture that nothing reads is not counted.
    if (!mKeeping)
        ++mPicturesDrawn;
    mKeeping = false;
}

// Runs the kept calls in their stored order. BlitToScreen and ReadPixels call it first, so a
// picture read twice is drawn once.
void GLFrameDrawer::DrawKept()
{
    if (mKept.empty())
        return;
    ++mPicturesDrawn;
    std::vector<std::function<void()>> kept;
    // Swapping empties mKept before the calls run, so a later DrawKept finds nothing, and the
    // closures are freed on return.
    kept.swap(mKept);
    for (const std::function<void()>& calls : kept)
        calls();
}

// Finds or makes the framebuffer for a named target at the wanted size. A target of the right size
// comes back as it is; one of another size gets new storage under the same GL names. Null means
// the size is out of range or the driver refused it, and the context is then not drawn.
GLFrameDrawer::GpuTarget* GLFrameDrawer::TargetFor(const std::string& name, int32_t width, int32_t height)
{
    if (width < 1 || height < 1 || width > kMaxTargetSide || height > kMaxTargetSide)
        return nullptr;
    GpuTarget& target = mTargets[name];
    if (target.framebuffer != 0 && target.width == width && target.height == height)
        return &target;
    if (target.framebuffer == 0)
    {
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.color);
        glGenRenderbuffers(1, &target.depth);
    }
    target.width = width;
    target.height = height;
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // With a mipmapped filter the texture is incomplete until its smaller levels exist, so
    // DrawTargetContext has to generate them after each drawing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        LogOnce("fbo:" + name, "the GL driver refuses render target \"" + name + "\"; it is not drawn");
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
        // Erasing the entry makes the next request start from nothing, while LogOnce keeps the
        // warning to one.
        mTargets.erase(name);
        return nullptr;
    }
    return &target;
}

// Renders one context into its named texture, then builds the mipmaps that the overlay's sampler
// needs. It sets viewport, scissor and clears itself, because targets are drawn before the
// screen's own set-up.
void GLFrameDrawer::DrawTargetContext(const ContextDraw& context, const FrameRecord& frame)
{
    GpuTarget* target = TargetFor(context.target, context.view.width, context.view.height);
    if (target == nullptr)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, target->width, target->height);
    glDisable(GL_SCISSOR_TEST);
    // the loop's last clear colour (red in the lowest byte); transparent
    // when the loop made none
    float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (context.clears > 0)
        ColorToFloats(context.clearColor, clear);
    // The clear's alpha stays in the texture where nothing is drawn, so a target without a clear
    // is see-through there when the overlay blends it.
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // what the world draws opaque gets alpha 1; the rest keeps the clear's.
    // A render loop draws what it recorded, other contexts the world.
    if (!context.loopEntities.empty() || !context.loopMeshes.empty() || !context.loopPasses.empty())
        DrawLoop(context, frame, *target);
    else if (context.entities > 0 || context.meshObjects > 0)
        DrawWorld(context.view, frame, context.renderLoop ? &context : nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glBindTexture(GL_TEXTURE_2D, target->color);
    glGenerateMipmap(GL_TEXTURE_2D);
    // the mipmaps may have given the texture new storage, and a framebuffer
    // bound again while it is bound keeps drawing into the old one (Mesa):
    // the next drawing into the target binds it anew
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // DrawOverlay takes a value below 0 as not yet rendered, so this is what lets quads show the
    // target.
    target->drawn = mFrames;
}

// Works out the frame's lights, camera and fog as plain values, then uploads them in one issued
// closure. It also sets mWorldProgram and mFramePoints, which DrawWorldEntity, DrawWorld and
// PointLightReaches read, so it has to run before them in a world pass.
void GLFrameDrawer::SetUpWorldProgram(const ContextView& view, const FrameRecord& frame)
{
    struct Uniforms
    {
        float viewProjection[16];
        // Four entries although the shaders take three, because ColorToFloats writes four;
        // fogColor has four for the same reason.
        float ambient[4];
        float sunVector[3];
        float sunColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float pointPositions[kMaxPointLights * 4] = {};
        float pointColors[kMaxPointLights * 3] = {};
        int32_t points = 0;
        float eye[3];
        float ahead[3];
        float fogColor[4];
        bool fog;
        float fogRange[2];
    };
    // Holds values and no pointers, so the closure below can copy it and run after the lights or
    // the view have changed.
    Uniforms u;
    ViewProjection(view, u.viewProjection);
    ColorToFloats(frame.ambientColor, u.ambient);

    // lights: the first enabled directional light is the sun (its position
    // is the direction towards it); up to eight point lights
    GetLightSources(mLights);
    Vector sunDirection(0.0f, 0.0f, 1.0f);
    bool sun = false;
    for (const LightSource* light : mLights)
    {
        if (!light->IsEnabled())
            continue;
        float color[4];
        ColorToFloats(light->GetColor(), color);
        if (light->GetType() == LightType::Directional)
        {
            if (sun)
                continue;
            sun = true;
            // A directional light at the origin gives no direction, so the sun then stays straight
            // overhead at (0, 0, 1).
            if (light->GetPosition().LengthSquared() > 1e-12f)
                sunDirection = light->GetPosition().Normalized();
            for (int i = 0; i < 3; ++i)
                u.sunColor[i] = color[i] * light->GetMultiplier();
        }
        else if (u.points < kMaxPointLights && light->GetRadius() > 0.0001f)
        {
            // Four floats a light, with the radius in w: light 2 fills entries 8 to 11. Lights
            // beyond the eighth are left out.
            const Vector& p = light->GetPosition();
            u.pointPositions[u.points * 4 + 0] = p.x;
            u.pointPositions[u.points * 4 + 1] = p.y;
            u.pointPositions[u.points * 4 + 2] = p.z;
            u.pointPositions[u.points * 4 + 3] = light->GetRadius();
            for (int i = 0; i < 3; ++i)
                u.pointColors[u.points * 3 + i] = color[i] * light->GetMultiplier();
            ++u.points;
        }
    }
    // the frame's draws use the build that matches its lights; a mesh that
    // no point light reaches may draw with the build without them
    mWorldProgram = u.points > 0 ? mWorldPointsProgram : mWorldPlainProgram;
    mFramePoints.clear();
    for (int32_t i = 0; i < u.points; ++i)
        mFramePoints.push_back(
            {Vector(u.pointPositions[i * 4], u.pointPositions[i * 4 + 1], u.pointPositions[i * 4 + 2]),
             u.pointPositions[i * 4 + 3]});
    u.sunVector[0] = sunDirection.x;
    u.sunVector[1] = sunDirection.y;
    u.sunVector[2] = sunDirection.z;
    const Vector forward = view.rotation.Column(0);
    u.eye[0] = view.position.x;
    u.eye[1] = view.position.y;
    u.eye[2] = view.position.z;
    u.ahead[0] = forward.x;
    u.ahead[1] = forward.y;
    u.ahead[2] = forward.z;
    ColorToFloats(frame.fog.color, u.fogColor);
    u.fog = frame.fog.enabled;
    u.fogRange[0] = frame.fog.start;
    u.fogRange[1] = frame.fog.end;

    const GLuint frameProgram = mWorldProgram;
    // With point lights in the frame the plain build is set up too, because DrawWorld switches to
    // it for meshes out of their reach. Without them the plain build is already the frame's, and
    // the 0 is skipped below.
    const GLuint other = frameProgram == mWorldPointsProgram ? mWorldPlainProgram : 0;
    const GLuint terrain = mTerrainProgram;
    const GLuint mappedTerrain = mTerrainMappedProgram;
    Issue(
        [frameProgram, other, terrain, mappedTerrain, u]
        {
            SetWorldStates();
            // Uniforms belong to a program, so each build gets the full set. frameProgram comes
            // last and therefore stays in use for the entities that are drawn next.
            for (const GLuint program : {terrain, mappedTerrain, other, frameProgram})
            {
                if (program == 0)
                    continue;
                glUseProgram(program);
                glUniform2f(glGetUniformLocation(program, "uMirror"), 0.0f, 0.0f);
                glUniform1i(glGetUniformLocation(program, "uNormalMapped"), 0);
                glUniform2f(glGetUniformLocation(program, "uSpecular"), 0.0f, 0.0f);
                glUniform1i(glGetUniformLocation(program, "uNormalMap"), 1);
                glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                                   u.viewProjection);
                glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
                glUniform3fv(glGetUniformLocation(program, "uAmbient"), 1, u.ambient);
                glUniform3fv(glGetUniformLocation(program, "uSunDirection"), 1, u.sunVector);
                glUniform3fv(glGetUniformLocation(program, "uSunColor"), 1, u.sunColor);
                // A uniform that a build does not use has location -1, which glUniform ignores, so
                // the same calls serve the builds with and without point lights.
                glUniform1i(glGetUniformLocation(program, "uPointCount"), u.points);
                glUniform4fv(glGetUniformLocation(program, "uPointPosition"), kMaxPointLights,
                             u.pointPositions);
                glUniform3fv(glGetUniformLocation(program, "uPointColor"), kMaxPointLights, u.pointColors);
                glUniform3fv(glGetUniformLocation(program, "uEye"), 1, u.eye);
                glUniform3fv(glGetUniformLocation(program, "uForward"), 1, u.ahead);
                glUniform1i(glGetUniformLocation(program, "uFog"), u.fog ? 1 : 0);
                glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, u.fogColor);
                glUniform2f(glGetUniformLocation(program, "uFogRange"), u.fogRange[0], u.fogRange[1]);
            }
            glActiveTexture(GL_TEXTURE0);
        });
}

// Tells whether a mesh needs the build with the point lights' loop. An invalid box gives no extent
// to test, so having any light in the frame counts as being reached.
bool GLFrameDrawer::PointLightReaches(const BoundingBox& box) const
{
    if (!box.IsValid())
        return !mFramePoints.empty();
    for (const PointReach& light : mFramePoints)
    {
        // the distance from the light to the nearest point of the box
        const Vector nearest(std::clamp(light.position.x, box.min.x, box.max.x),
                             std::clamp(light.position.y, box.min.y, box.max.y),
                             std::clamp(light.position.z, box.min.z, box.max.z));
        // A box ending at x = 10 and a light at 13 with radius 4 give 9 < 16, so the box is
        // reached. With radius 3 it is 9 < 9 and it is not, which loses nothing, because the light
        // has faded to 0 at its radius.
        if ((nearest - light.position).LengthSquared() < light.radius * light.radius)
            return true;
    }
    return false;
}

// Draws one entity with the frame's world program, which has to be in use already. Null entities
// and those without a model or triangles are passed over, so callers need not test. With the white
// texture bound, the colour comes from the vertices and the tint alone.
void GLFrameDrawer::DrawWorldEntity(const Entity* entity, const float tint[4], bool lit)
{
    if (entity == nullptr || entity->GetModel() == nullptr || entity->GetModel()->GetTriangleCount() == 0)
        return;
    const GLuint program = mWorldProgram;
    const GLuint white = mWhiteTexture;
    // a model with material colours shows them as they are; the tint is for
    // one without
    const bool coloured = !entity->GetModel()->GetColors().empty();
    // A coloured model ignores the tint's red, green and blue but still takes its alpha.
    const std::array<float, 4> colour = coloured ? std::array<float, 4>{1.0f, 1.0f, 1.0f, tint[3]}
                                                 : std::array<float, 4>{tint[0], tint[1], tint[2], tint[3]};
    Issue(
        [program, white, colour, lit]
        {
            glUniform1i(glGetUniformLocation(program, "uLit"), lit ? 1 : 0);
            glUniform4fv(glGetUniformLocation(program, "uTint"), 1, colour.data());
            glBindTexture(GL_TEXTURE_2D, white);
        });
    DrawEntityGeometry(*entity, glGetUniformLocation(mWorldProgram, "uModel"));
}

// Uploads the model matrix and draws the entity, either from posed vertices rebuilt for this draw
// or from the cached mesh. uModel is the matrix location in the program in use, so the caller
// decides which program draws.
void GLFrameDrawer::DrawEntityGeometry(const Entity& entity, int32_t uModel)
{
    std::array<float, 16> model;
    ModelMatrix(entity.GetRotationMatrix(), entity.GetScaling(), entity.GetPosition(), model.data());
    const AnimConfig* anim = entity.GetAnimConfig();
    const bool skeletal = anim != nullptr && anim->GetType() == AnimConfig::Type::Skeletal;
    // A skeletal animation on a model without a skin falls through to the cached mesh.
    if (anim != nullptr && (!skeletal || !entity.GetModel()->GetSkin().empty()))
    {
        // vertex, morph and skinned animation: the posed positions, uploaded
        // with the draw
        const std::vector<Vector> posed =
            skeletal ? anim->GetCurrentSkinnedPositions() : anim->GetCurrentVertexPositions();
        const Model& m = *entity.GetModel();
        // The corners are picked from posed by the model's vertex numbers, so a shorter list could
        // be read past its end. On a mismatch the entity is drawn unposed.
        if (static_cast<int32_t>(posed.size()) == m.GetNumOfVertices())
        {
            std::vector<ModelVertex> vertices;
            // Cuts to whole triangles: 10 indices give 9 corners.
            const size_t corners = m.GetIndices().size() / 3 * 3;
            vertices.reserve(corners);
            for (size_t t = 0; t < corners; t += 3)
            {
                for (int c = 0; c < 3; ++c)
                    vertices.push_back(CornerVertex(m, posed.data(), t, c));
            }
            const GLuint vao = mPosedVao;
            const GLuint vbo = mPosedVbo;
            Issue(
                [uModel, model, vao, vbo, vertices = std::move(vertices)]
                {
                    glUniformMatrix4fv(uModel, 1, GL_FALSE, model.data());
                    glBindVertexArray(vao);
                    glBindBuffer(GL_ARRAY_BUFFER, vbo);
                    // glBufferData replaces the storage each time, so two posed entities can share
                    // one buffer without the second upload changing the first draw.
                    glBufferData(GL_ARRAY_BUFFER,
                                 static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)),
                                 vertices.data(), GL_STREAM_DRAW);
                    glVertexAttrib2f(2, 0.0f, 0.0f);
                    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
                });
            return;
        }
    }
    const GpuMesh* mesh = ModelFor(entity.GetModelShared());
    const GLuint vao = mesh->vao;
    const GLsizei count = mesh->count;
    Issue(
        [uModel, model, vao, count]
        {
            glUniformMatrix4fv(uModel, 1, GL_FALSE, model.data());
            glBindVertexArray(vao);
            glVertexAttrib2f(2, 0.0f, 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, count);
        });
}

// Boils a buffer down to the few values a draw needs, so that a closure can carry them without the
// buffer. A negative offset in the layout means the buffer lacks that attribute, and DrawMesh then
// supplies a constant.
GLFrameDrawer::MeshDraw GLFrameDrawer::MeshDrawOf(const MeshBuffer& buffer, const GpuMesh& mesh)
{
    MeshDraw draw;
    draw.vao = mesh.vao;
    const VertexLayout& layout = buffer.GetLayout();
    draw.normals = layout.normalOffset >= 0;
    draw.texCoords = layout.texCoordOffset >= 0;
    draw.colors = layout.colorOffset >= 0;
    const int32_t primitives = static_cast<int32_t>(buffer.GetCurrentPrimitiveCount());
    if (buffer.GetPrimitiveType() == PrimitiveType::TriangleStrip ||
        buffer.GetPrimitiveType() == PrimitiveType::IndexedTriangleStrip)
    {
        draw.mode = GL_TRIANGLE_STRIP;
        // A strip of 10 triangles has 12 vertices, as each one after the first adds one vertex; a
        // list of 10 has 30.
        draw.count = primitives + 2;
        draw.elements = buffer.GetPrimitiveType() == PrimitiveType::IndexedTriangleStrip;
    }
    else
    {
        draw.mode = GL_TRIANGLES;
        draw.count = primitives * 3;
        draw.elements = mesh.indexed;
    }
    return draw;
}

// Attributes without an array read GL's current value, which outlives a draw, so the defaults are
// set again each time: normal straight up, texture coordinates 0, colour white. Indices are 16-bit
// and come from the element buffer recorded in the vertex array.
void GLFrameDrawer::DrawMesh(const MeshDraw& draw)
{
    glBindVertexArray(draw.vao);
    if (!draw.normals)
        glVertexAttrib3f(1, 0.0f, 0.0f, 1.0f);
    if (!draw.texCoords)
        glVertexAttrib2f(2, 0.0f, 0.0f);
    if (!draw.colors)
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    if (draw.elements)
        glDrawElements(draw.mode, draw.count, GL_UNSIGNED_SHORT, nullptr);
    else
        glDrawArrays(draw.mode, 0, draw.count);
}

namespace
{

// The texture a mesh buffer draws with: its base texture, or for a buffer
// given its textures by channel (water, the weather) the first channel's.
std::shared_ptr<Texture> DrawnTexture(const MeshBuffer& buffer)
{
    return buffer.GetBaseTexture() ? buffer.GetBaseTexture() : buffer.GetChannelTexture(0);
}

} // namespace

// Gives the white texture for a buffer without one, for a renderable texture and for one that
// yields no name. A texture with pixels in memory goes through MemoryTexture, any other is looked
// up by file name.
uint32_t GLFrameDrawer::BaseTextureName(const MeshBuffer& buffer)
{
    const std::shared_ptr<Texture> texture = DrawnTexture(buffer);
    GLuint name = 0;
    if (texture && !texture->IsRenderable())
        name = texture->GetLevel0().empty() ? GetTexture(texture->GetFilename()) : MemoryTexture(texture);
    return name != 0 ? name : mWhiteTexture;
}

// True makes DrawWorld leave the object out. Without this test BaseTextureName would fall back to
// white, and a particle or weather effect would show untextured.
bool GLFrameDrawer::EffectTextureMissing(const MeshBuffer& buffer)
{
    const std::shared_ptr<Technique> technique = buffer.GetDefaultTechnique();
    if (!technique)
        return false;
    const std::string& effect = technique->GetEffectName();
    // rfind with position 0 can match at the start alone, so it is a prefix test: "weather_rain"
    // passes, "no_weather" does not. "particle" may stand anywhere in the name.
    if (effect.find("particle") == std::string::npos && effect.rfind("weather", 0) != 0)
        return false;
    // an effect always names its texture: without one the file it named
    // could not be read
    const std::shared_ptr<Texture> texture = DrawnTexture(buffer);
    if (!texture)
    {
        LogOnce("effect texture:" + effect,
                "the texture of a \"" + effect + "\" effect cannot be read; the effect is not drawn");
        return true;
    }
    if (texture->IsRenderable() || !texture->GetLevel0().empty() || texture->GetFilename().empty())
        return false;
    const std::string& name = texture->GetFilename();
    if (GetTexture(name, true) != 0)
        return false;
    LogOnce("effect texture:" + name,
            "cannot decode texture \"" + name + "\"; the effects on it are not drawn");
    return true;
}

// Draws the entities and then the mesh buffer objects of one view. With loop null it draws what
// the view's frustum and filter mask let through. With a loop it draws the recorded entities
// without a frustum test, and of the objects just the listed ones, which still have to pass the
// mask and box tests.
void GLFrameDrawer::DrawWorld(const ContextView& view, const FrameRecord& frame, const ContextDraw* loop)
{
    const ViewContext visibility(view);
    SetUpWorldProgram(view, frame);
    struct Locations
    {
        GLuint program;
        GLint model, lit, tint, mirror, normalMapped, specular;
    };
    const auto locations = [](GLuint program)
    {
        return Locations{program,
                         glGetUniformLocation(program, "uModel"),
                         glGetUniformLocation(program, "uLit"),
                         glGetUniformLocation(program, "uTint"),
                         glGetUniformLocation(program, "uMirror"),
                         glGetUniformLocation(program, "uNormalMapped"),
                         glGetUniformLocation(program, "uSpecular")};
    };
    const Locations framed = locations(mWorldProgram);
    const Locations plain = mWorldProgram == mWorldPlainProgram ? framed : locations(mWorldPlainProgram);
    const Locations ground = locations(mTerrainProgram);
    const Locations mappedGround = locations(mTerrainMappedProgram);

    // entities with their models
    Game& game = GetGame();
    const float grey[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const Frustum frustum = visibility.context.GetViewFrustum();
    TimePass(kPassEntities);
    if (loop != nullptr)
    {
        for (const LoopEntityDraw& drawn : loop->loopEntities)
            DrawWorldEntity(drawn.entity, grey, true);
    }
    else
    {
        for (int32_t i = 0; i < game.GetEntityCount(); ++i)
        {
            const Entity* entity = game.GetEntity(i);
            if (entity != nullptr && visibility.context.IsEntityVisible(*entity, frustum))
                DrawWorldEntity(entity, grey, true);
        }
    }

    // mesh buffer objects in draw order
    Issue(
        [framed, plain, ground, mappedGround]
        {
            // The tint is kept per program and the entities have set it on one of them, so it is
            // put to white on all four. framed comes last and stays in use, which is what current
            // starts from.
            for (const Locations& build : {ground, mappedGround, plain, framed})
            {
                glUseProgram(build.program);
                glUniform4f(build.tint, 1.0f, 1.0f, 1.0f, 1.0f);
            }
        });
    GLuint current = framed.program;
    GetMeshBufferObjects(mObjects);
    for (const MeshBufferObject* object : mObjects)
    {
        // (a loop's objects are drawn in the world's order, and only while
        // they live)
        if (loop != nullptr &&
            std::find(loop->loopObjects.begin(), loop->loopObjects.end(), object) == loop->loopObjects.end())
            continue;
        const std::shared_ptr<MeshBuffer>& buffer = object->GetMeshBuffer();
        // Skips objects that have nothing to draw: no buffer, a locked or empty one, or one
        // without positions. The primitive test also matters for strips, where MeshDrawOf would
        // turn 0 primitives into 2 vertices.
        if (!buffer || buffer->IsLocked() || buffer->GetCurrentPrimitiveCount() == 0 ||
            buffer->GetLayout().positionOffset < 0)
            continue;
        if ((object->GetVisibleBitmask() & view.filterMask) == 0 || EffectTextureMissing(*buffer))
            continue;
        // the box is the object's own: moved and turned with it
        const BoundingBox& box = object->GetVisibilityBoundingBox();
        if (box.IsValid() && !frustum.TouchesBox(object->GetWorldVisibilityBox()))
            continue;
        std::array<float, 16> model;
        ModelMatrix(object->GetRotation(), Vector(1.0f, 1.0f, 1.0f), object->GetPosition(), model.data());
        // (every texture is uploaded before anything is bound for the draw:
        // an upload binds the texture it fills)
        const GLuint texture = BaseTextureName(*buffer);
        // the terrain's mirrored techniques show their texture turned over
        const std::shared_ptr<Technique> technique = buffer->GetDefaultTechnique();
        static const std::string kNoEffect;
        const std::string& effect = technique ? technique->GetEffectName() : kNoEffect;
        const bool weather = effect.rfind("weather", 0) == 0;
        // the weather's triangles cut to where their texture shows
        MeshDraw draw;
        // WeatherMeshFor has to fill draw when it gives a mesh; a null result sends the object
        // through the ordinary mesh and MeshDrawOf.
        const GpuMesh* mesh = weather ? WeatherMeshFor(buffer, texture, draw) : nullptr;
        if (mesh == nullptr)
        {
            mesh = MeshFor(buffer);
            draw = MeshDrawOf(*buffer, *mesh);
        }
        const bool lit = mesh->hasNormals;
        const bool mirrorX = effect == "terrain_mirror_x" || effect == "terrain_mirror_xy";
        const bool mirrorY = effect == "terrain_mirror_y" || effect == "terrain_mirror_xy";
        // the terrain's colour texture keeps the specular strength in its
        // alpha: the ground is opaque; it reads its normal map from the
        // second channel and its specular values from the parameters
        const bool terrain = effect.rfind("terrain", 0) == 0;
        GLuint normalMap = 0;
        std::array<float, 2> specular = {0.0f, 0.0f};
        if (terrain)
        {
            const std::shared_ptr<Texture> normal = buffer->GetChannelTexture(1);
            if (normal && !normal->IsRenderable())
                normalMap =
                    normal->GetLevel0().empty() ? GetTexture(normal->GetFilename()) : MemoryTexture(normal);
            // a map of normals all straight up changes nothing: the ground
            // is drawn without it
            if (mFlatNormalMaps.count(normalMap) != 0)
                normalMap = 0;
            TechniqueSpecular(technique->GetParameterText(), specular.data());
        }
        TimePass(terrain                                        ? kPassTerrain
                 : weather                                      ? kPassWeather
                 : effect.find("particle") != std::string::npos ? kPassEffects
                                                                : kPassMeshes);
        // the ground is lit at its vertices, the sun's light on its normal
        // map aside
        const Locations& build =
            terrain && lit ? (normalMap != 0 ? mappedGround : ground)
            : !lit || !PointLightReaches(box.IsValid() ? object->GetWorldVisibilityBox() : box) ? plain
                                                                                                : framed;
        // The build follows the mesh: terrain with normals takes a terrain build, an unlit mesh or
        // one beyond the point lights the plain build, the rest the frame's. current follows the
        // order of issue, and the closures run in that same order, so glUseProgram is called on a
        // change alone.
        const bool switchProgram = build.program != current;
        current = build.program;
        // Capturing by copy also copies the Locations that build refers to, so the closure does
        // not depend on this call's locals.
        Issue(
            [=]
            {
                if (switchProgram)
                    glUseProgram(build.program);
                glUniformMatrix4fv(build.model, 1, GL_FALSE, model.data());
                glUniform1i(build.lit, lit ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, texture);
                glUniform2f(build.mirror, mirrorX ? 1.0f : 0.0f, mirrorY ? 1.0f : 0.0f);
                if (terrain)
                    glDisable(GL_BLEND);
                else
                    glEnable(GL_BLEND);
                // The normal map sits on unit 1, where SetUpWorldProgram pointed uNormalMap. Unit
                // 0 is made active again, since the texture bind for the next object counts on it.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, normalMap);
                glActiveTexture(GL_TEXTURE0);
                glUniform1i(build.normalMapped, normalMap != 0 ? 1 : 0);
                glUniform2f(build.specular, specular[0], specular[1]);
                DrawMesh(draw);
            });
    }
    const GLuint frameProgram = framed.program;
    Issue(
        [frameProgram]
        {
            // Puts program, blending and vertex array back, so the drawing after this does not
            // inherit the last object's.
            glUseProgram(frameProgram);
            glEnable(GL_BLEND);
            glBindVertexArray(0);
        });
}

// Turns the frame's 2D records, texts and labels into one vertex array with a list of batches,
// then draws it in a single issued closure. Batches follow the order in which things were added,
// since without a depth test the later one covers the earlier. Texts and labels are added last, on
// top of the quads.
void GLFrameDrawer::DrawOverlay(const FrameRecord& frame, const ContextView* view)
{
    // The closure issued below reads these two members when it runs. Draw drops kept calls before
    // it gets here, so no old closure can see the new contents.
    mVertices2D.clear();
    mBatches.clear();
    auto addQuad = [&](const Quad2D& quad)
    {
        if (quad.renderTarget)
        {
            // the picture a context rendered into it; GL's rows start at the
            // bottom
            const auto found = mTargets.find(quad.texture);
            if (found == mTargets.end() || found->second.drawn < 0)
            {
                LogOnce("target:" + quad.texture,
                        "render target \"" + quad.texture + "\" was not rendered into; the quad is left out");
                return;
            }
            // v is turned over: a top edge at v = 0 reads at 1, the last row of the target's
            // texture, which is the picture's top.
            AddQuad(quad.x1, quad.y1, quad.x2, quad.y2, quad.u1, 1.0f - quad.v1, quad.u2, 1.0f - quad.v2,
                    quad.color, found->second.color, kModeColor);
            return;
        }
        if (quad.technique == kYuvTechnique)
        {
            // the planes are textures filled in memory; nothing is drawn
            // until all three exist
            GLuint planes[3] = {};
            for (int32_t i = 0; i < 3; ++i)
            {
                const std::shared_ptr<Texture> plane =
                    quad.techniqueObject ? quad.techniqueObject->GetTexture(i) : nullptr;
                planes[i] = plane ? MemoryTexture(plane) : 0;
                if (planes[i] == 0)
                    return;
            }
            AddQuad(quad.x1, quad.y1, quad.x2, quad.y2, quad.u1, quad.v1, quad.u2, quad.v2, quad.color,
                    planes[0], kModeYuv);
            mBatches.back().planes[0] = planes[1];
            mBatches.back().planes[1] = planes[2];
            return;
        }
        const GLuint texture = OverlayTexture(quad.texture, quad.textureObject);
        AddQuad(quad.x1, quad.y1, quad.x2, quad.y2, quad.u1, quad.v1, quad.u2, quad.v2, quad.color,
                texture != 0 ? texture : mWhiteTexture, kModeColor, quad.scissor);
    };
    auto addTriangle = [&](const Triangle2D& triangle)
    {
        const GLuint texture = GetTexture(triangle.texture);
        const GLuint name = texture != 0 ? texture : mWhiteTexture;
        const int32_t first = static_cast<int32_t>(mVertices2D.size());
        for (int i = 0; i < 3; ++i)
            mVertices2D.push_back(Vertex2D{triangle.x[i], triangle.y[i], 0.0f, 0.0f, triangle.color});
        // A record joins the batch before it when texture, mode and scissor agree, which saves a
        // draw call. Looking further back than the last batch would change what covers what. The
        // joined vertices are adjacent because vertices and batches are appended together.
        if (!mBatches.empty() && mBatches.back().texture == name && mBatches.back().mode == kModeColor &&
            !mBatches.back().scissor.enabled)
            mBatches.back().count += 3;
        else
            mBatches.push_back(Batch2D{name, kModeColor, first, 3});
    };
    auto addList = [&](const TriangleList2D& list)
    {
        const GLuint texture = OverlayTexture(list.texture, list.textureObject);
        const GLuint name = texture != 0 ? texture : mWhiteTexture;
        const size_t count = list.vertices.size() - list.vertices.size() % 3;
        if (count == 0)
            return;
        const int32_t first = static_cast<int32_t>(mVertices2D.size());
        for (size_t i = 0; i < count; ++i)
        {
            const kit::Vertex2D& v = list.vertices[i];
            mVertices2D.push_back(Vertex2D{v.x, v.y, v.u, v.v, v.color});
        }
        if (!mBatches.empty() && mBatches.back().texture == name && mBatches.back().mode == kModeColor &&
            mBatches.back().scissor == list.scissor)
            mBatches.back().count += static_cast<int32_t>(count);
        else
            mBatches.push_back(
                Batch2D{name, kModeColor, first, static_cast<int32_t>(count), {0, 0}, list.scissor});
    };
    ForEachOverlayRecord(frame, addQuad, addTriangle, addList);
    for (const Text2D& text : frame.texts)
    {
        // a dark shadow one pixel down and right keeps a text readable on a
        // background of its own colour
        AddText(text.x + 1.0f, text.y + 1.0f, text.text, text.color & 0xFF000000u);
        AddText(text.x, text.y, text.text, text.color);
    }
    if (view != nullptr && !frame.labels.empty())
    {
        const ViewContext projection(*view);
        for (const Text3D& label : frame.labels)
        {
            float x = 0.0f;
            float y = 0.0f;
            if (projection.context.Project2D(label.position, x, y))
            {
                // The mask keeps the alpha and blacks out the colour: 0x80FFFFFF gives 0x80000000,
                // so the shadow of a half-transparent label is half-transparent too.
                AddText(x + 1.0f, y + 1.0f, label.text, label.color & 0xFF000000u);
                AddText(x, y, label.text, label.color);
            }
        }
    }
    if (mVertices2D.empty())
        return;
    // the vertices and batches stay in mVertices2D and mBatches until the
    // next frame is drawn
    const GLuint program = mOverlayProgram;
    const GLuint vao = mOverlayVao;
    const GLuint vbo = mOverlayVbo;
    const GLuint overlaySampler = mOverlaySampler;
    const GLuint fontSampler = mFontSampler;
    // Overlay positions count in the frame's own size, which may differ from the target's: in a
    // frame 800 wide on a target 1600 wide, x = 400 lands at pixel 800. A frame without a size
    // uses the target's.
    const float width = static_cast<float>(frame.width > 0 ? frame.width : mWidth);
    const float height = static_cast<float>(frame.height > 0 ? frame.height : mHeight);
    const float targetWidth = static_cast<float>(mWidth);
    const float targetHeight = static_cast<float>(mHeight);
    Issue(
        [this, program, vao, vbo, overlaySampler, fontSampler, width, height, targetWidth, targetHeight]
        {
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(program);
            glUniform2f(glGetUniformLocation(program, "uScreen"), width, height);
            glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
            glUniform1i(glGetUniformLocation(program, "uTexture1"), 1);
            glUniform1i(glGetUniformLocation(program, "uTexture2"), 2);
            const GLint uMode = glGetUniformLocation(program, "uMode");
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices2D.size() * sizeof(Vertex2D)),
                         mVertices2D.data(), GL_STREAM_DRAW);
            glActiveTexture(GL_TEXTURE0);
            for (const Batch2D& batch : mBatches)
            {
                if (batch.mode == kModeYuv)
                {
                    for (GLuint unit = 1; unit <= 2; ++unit)
                    {
                        glActiveTexture(GL_TEXTURE0 + unit);
                        glBindTexture(GL_TEXTURE_2D, batch.planes[unit - 1]);
                        glBindSampler(unit, overlaySampler);
                    }
                    glActiveTexture(GL_TEXTURE0);
                }
                if (batch.scissor.enabled)
                {
                    // screen pixels to the target's, whose rows start at the
                    // bottom
                    const float sx = targetWidth / width;
                    const float sy = targetHeight / height;
                    // Each edge is rounded by itself, so rectangles that touch on the screen still
                    // touch in the target.
                    const int32_t x1 = static_cast<int32_t>(std::lround(batch.scissor.x1 * sx));
                    const int32_t x2 = static_cast<int32_t>(std::lround(batch.scissor.x2 * sx));
                    const int32_t y1 = static_cast<int32_t>(std::lround(batch.scissor.y1 * sy));
                    const int32_t y2 = static_cast<int32_t>(std::lround(batch.scissor.y2 * sy));
                    glEnable(GL_SCISSOR_TEST);
                    // With no scaling on a target 600 high, y from 100 to 150 becomes a bottom of
                    // 450 and a height of 50. glScissor rejects negative sizes, so a reversed
                    // rectangle becomes an empty one.
                    glScissor(x1, static_cast<int32_t>(targetHeight) - y2, std::max(0, x2 - x1),
                              std::max(0, y2 - y1));
                }
                else
                {
                    glDisable(GL_SCISSOR_TEST);
                }
                glBindTexture(GL_TEXTURE_2D, batch.texture);
                glBindSampler(0, batch.mode == kModeFont ? fontSampler : overlaySampler);
                glUniform1i(uMode, batch.mode);
                glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
            }
            glDisable(GL_SCISSOR_TEST);
            // A sampler left bound would go on overriding the textures' own wrapping and filtering
            // in the next world pass.
            glBindSampler(0, 0);
            glBindSampler(1, 0);
            glBindSampler(2, 0);
            glBindVertexArray(0);
            // glClear obeys the depth mask, so with writes still off the next frame's depth clear
            // would do nothing.
            glDepthMask(GL_TRUE);
        });
}

// Copies the picture to the window's framebuffer, scaled to the given size, after running any kept
// calls. Framebuffer 0 stays bound.
void GLFrameDrawer::BlitToScreen(int32_t width, int32_t height)
{
    DrawKept();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the picture into out as tightly packed RGB, top row first, without the alpha. Before a
// successful Init or after Shutdown it returns false and leaves out untouched.
bool GLFrameDrawer::ReadPixels(Image& out)
{
    if (!mReady)
        return false;
    DrawKept();
    mReadBuffer.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, mReadBuffer.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = mWidth;
    out.height = mHeight;
    out.rgb.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 3);
    // GL's rows start at the bottom
    for (int32_t y = 0; y < mHeight; ++y)
    {
        // At height 480, output row 0 comes from GL row 479.
        const uint8_t* src =
            &mReadBuffer[static_cast<size_t>(mHeight - 1 - y) * static_cast<size_t>(mWidth) * 4];
        uint8_t* dst = &out.rgb[static_cast<size_t>(y) * static_cast<size_t>(mWidth) * 3];
        for (int32_t x = 0; x < mWidth; ++x)
        {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

} // namespace kit
