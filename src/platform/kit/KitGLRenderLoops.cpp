// The GL frame drawer's render loops: what a context with a render loop of
// its own recorded is drawn into its target in the order it was drawn.
// Entities of other techniques are lit as the world shows them. The
// thermal techniques draw each warm thing's heat (its "lightness") in grey,
// and full-target passes turn that into the thermal camera's picture:
//
//   "thermalview"        an entity's heat, a quarter less where its surface
//                        turns away from the camera
//   "thermalview_alpha"  a particle layer's heat where its texture and its
//                        vertices cover
//   "thermalview_noise"  the noise screen: the alpha of its source, one
//                        texel a pixel, moved by "offset".xy of the source
//   "thermalview_pp1"    keeps the heat in red and blurs it across the
//                        picture into green
//   "thermalview_pp2"    blurs green down the picture: the glow around warm
//                        things
//   "thermalview_pp3"    the colour ramp from cold to hot over the heat and
//                        its glow, with the grain of its first sampler's
//                        noise moved by "offset" (xy drifts it, zw jumps it
//                        each frame); "visibility".x fades from the grey
//                        input to the coloured picture, .y flashes it (the
//                        flicker); the picture comes out opaque
//
// A pass of any other technique copies its source.

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitGLShared.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitTexture.h"

#include <epoxy/gl.h>

#include <climits>

namespace kit
{

namespace
{

// The heat of a thermal entity or mesh. uMode: 0 an entity, shaded by how
// its surface faces the camera; 1 covered as far as the texture's and the
// vertex colour's alpha say; 2 flat.
const char* const kThermalFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uLightness;
uniform int uMode;
uniform vec3 uEye;
out vec4 fragColor;
void main()
{
    float heat = uLightness;
    float cover = 1.0;
    if (uMode == 1)
        cover = texture(uTexture, vUv).a * vColor.a;
    else if (uMode == 0 && dot(vNormal, vNormal) > 1e-8)
    {
        float facing = abs(dot(normalize(vNormal), normalize(uEye - vWorld)));
        heat *= 0.75 + 0.25 * facing;
    }
    fragColor = vec4(vec3(heat), cover);
}
)";

// A strip of four corners over the whole target; no vertex buffer.
const char* const kPassVertex = R"(#version 330 core
out vec2 vUv;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main()
{
    fragColor = texture(uSource, vUv);
}
)";

const char* const kNoiseFragment = R"(#version 330 core
uniform sampler2D uSource;
uniform vec4 uOffset;
out vec4 fragColor;
void main()
{
    ivec2 size = max(textureSize(uSource, 0), ivec2(1));
    ivec2 at = ivec2(gl_FragCoord.xy + uOffset.xy * vec2(size));
    at = (at % size + size) % size;
    float n = texelFetch(uSource, at, 0).a;
    fragColor = vec4(n, n, n, 1.0);
}
)";

// Nine taps 1.5 texels apart along uStep: the heat stays in red, the
// blurred channel goes to green.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec2 uStep;
uniform int uChannel;
out vec4 fragColor;
const float kWeights[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
void main()
{
    vec4 centre = texture(uSource, vUv);
    float blurred = centre[uChannel] * kWeights[0];
    for (int i = 1; i < 5; ++i)
    {
        vec2 d = uStep * uTexel * 1.5 * float(i);
        blurred += (texture(uSource, vUv + d)[uChannel] + texture(uSource, vUv - d)[uChannel]) * kWeights[i];
    }
    fragColor = vec4(centre.r, blurred, 0.0, 1.0);
}
)";

const char* const kThermalPictureFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uSampler0;
uniform vec4 uOffset;
uniform vec4 uVisibility;
out vec4 fragColor;
// cold to hot: blue-black, violet, red, orange, yellow-white
vec3 Ramp(float t)
{
    const vec3 c0 = vec3(0.02, 0.02, 0.10);
    const vec3 c1 = vec3(0.30, 0.02, 0.50);
    const vec3 c2 = vec3(0.85, 0.10, 0.25);
    const vec3 c3 = vec3(1.00, 0.55, 0.05);
    const vec3 c4 = vec3(1.00, 0.95, 0.70);
    t = clamp(t, 0.0, 1.0) * 4.0;
    if (t < 1.0)
        return mix(c0, c1, t);
    if (t < 2.0)
        return mix(c1, c2, t - 1.0);
    if (t < 3.0)
        return mix(c2, c3, t - 2.0);
    return mix(c3, c4, t - 3.0);
}
void main()
{
    vec4 s = texture(uSource, vUv);
    float heat = max(s.r, s.g * 0.9);
    float grain = texture(uSampler0, vUv * 2.0 + uOffset.xy + uOffset.zw).r - 0.5;
    heat = clamp(heat + grain * 0.1, 0.0, 1.0);
    vec3 colour = mix(vec3(s.r), Ramp(heat), clamp(uVisibility.x, 0.0, 1.0));
    colour += vec3(uVisibility.y * 5.0);
    fragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
)";

constexpr const char* kThermalPrefix = "thermalview";
constexpr const char* kThermalAlpha = "thermalview_alpha";
constexpr const char* kBlurAcross = "thermalview_pp1";
constexpr const char* kBlurDown = "thermalview_pp2";
// samplers of a pass technique's own textures (units 1 on)
constexpr int32_t kPassSamplers = 3;

struct PassProgramSource
{
    const char* technique;
    const char* fragment;
};

const PassProgramSource kPassPrograms[] = {
    {"", kCopyFragment},        {"thermalview_noise", kNoiseFragment},        {kBlurAcross, kBlurFragment},
    {kBlurDown, kBlurFragment}, {"thermalview_pp3", kThermalPictureFragment},
};

bool IsThermal(const std::string& technique)
{
    return technique.rfind(kThermalPrefix, 0) == 0;
}

std::array<float, 4> ConstantOr(const std::map<std::string, std::array<float, 4>>& constants,
                                const char* name, const std::array<float, 4>& fallback)
{
    const auto found = constants.find(name);
    return found != constants.end() ? found->second : fallback;
}

float Lightness(const std::map<std::string, std::array<float, 4>>& constants)
{
    return ConstantOr(constants, "lightness", {1.0f, 0.0f, 0.0f, 0.0f})[0];
}

GLuint MakeSampler(GLint wrap, GLint filter)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    return sampler;
}

} // namespace

bool GLFrameDrawer::InitLoopPrograms(std::string& error)
{
    mThermalProgram = LinkProgram(kWorldVertex, kThermalFragment, error);
    if (mThermalProgram == 0)
        return false;
    for (const PassProgramSource& pass : kPassPrograms)
    {
        const GLuint program = LinkProgram(kPassVertex, pass.fragment, error);
        if (program == 0)
            return false;
        mPassPrograms[pass.technique] = program;
    }
    glGenVertexArrays(1, &mPassVao);
    // targets are read without their mip levels: a pass's target has none
    mClampSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
    mRepeatSampler = MakeSampler(GL_REPEAT, GL_LINEAR);
    mRepeatPointSampler = MakeSampler(GL_REPEAT, GL_NEAREST);
    const uint32_t transparent = 0;
    glGenTextures(1, &mBlackTexture);
    glBindTexture(GL_TEXTURE_2D, mBlackTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &transparent);
    return true;
}

void GLFrameDrawer::ShutdownLoopPrograms()
{
    glDeleteProgram(mThermalProgram);
    mThermalProgram = 0;
    for (auto& [technique, program] : mPassPrograms)
        glDeleteProgram(program);
    mPassPrograms.clear();
    glDeleteVertexArrays(1, &mPassVao);
    const GLuint samplers[3] = {mClampSampler, mRepeatSampler, mRepeatPointSampler};
    glDeleteSamplers(3, samplers);
    glDeleteTextures(1, &mBlackTexture);
    glDeleteVertexArrays(1, &mStreamMesh.vao);
    const GLuint buffers[2] = {mStreamMesh.vbo, mStreamMesh.ebo};
    glDeleteBuffers(2, buffers);
    mPassVao = mClampSampler = mRepeatSampler = mRepeatPointSampler = mBlackTexture = 0;
    mStreamMesh = GpuMesh();
}

uint32_t GLFrameDrawer::TextureName(const std::shared_ptr<Texture>& texture, const std::string& name)
{
    if (texture != nullptr && texture->IsRenderable())
    {
        const auto found = mTargets.find(texture->GetFilename());
        return found != mTargets.end() ? found->second.color : 0;
    }
    if (texture != nullptr && !texture->GetLevel0().empty())
        return MemoryTexture(texture);
    return GetTexture(texture != nullptr ? texture->GetFilename() : name);
}

uint32_t GLFrameDrawer::PassProgram(const std::string& technique)
{
    const auto found = mPassPrograms.find(technique);
    if (found != mPassPrograms.end())
        return found->second;
    LogOnce("pass:" + technique, "no pass program for technique \"" + technique + "\"; its passes copy");
    return mPassPrograms[""];
}

void GLFrameDrawer::DrawLoop(const ContextDraw& context, const FrameRecord& frame, const GpuTarget& target)
{
    enum class Program
    {
        kNone,
        kWorld,
        kThermal,
    };
    Program current = Program::kNone;
    bool worldSetUp = false;
    float viewProjection[16];
    ViewProjection(context.view, viewProjection);
    const auto use = [&](Program wanted)
    {
        if (current == wanted)
            return;
        current = wanted;
        if (wanted == Program::kWorld && !worldSetUp)
        {
            SetUpWorldProgram(context.view, frame);
            worldSetUp = true;
            return;
        }
        glUseProgram(wanted == Program::kWorld ? mWorldProgram : mThermalProgram);
        if (wanted == Program::kThermal)
        {
            const Vector& eye = context.view.position;
            glUniformMatrix4fv(glGetUniformLocation(mThermalProgram, "uViewProjection"), 1, GL_FALSE,
                               viewProjection);
            glUniform2f(glGetUniformLocation(mThermalProgram, "uMirror"), 0.0f, 0.0f);
            glUniform3f(glGetUniformLocation(mThermalProgram, "uEye"), eye.x, eye.y, eye.z);
            glUniform1i(glGetUniformLocation(mThermalProgram, "uTexture"), 0);
        }
        SetWorldStates();
        glActiveTexture(GL_TEXTURE0);
    };

    const float grey[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const std::vector<LoopEntityDraw>& entities = context.loopEntities;
    const std::vector<LoopMeshDraw>& meshes = context.loopMeshes;
    const std::vector<LoopPassDraw>& passes = context.loopPasses;
    size_t e = 0;
    size_t m = 0;
    size_t p = 0;
    while (e < entities.size() || m < meshes.size() || p < passes.size())
    {
        const int32_t entityStep = e < entities.size() ? entities[e].step : INT32_MAX;
        const int32_t meshStep = m < meshes.size() ? meshes[m].step : INT32_MAX;
        const int32_t passStep = p < passes.size() ? passes[p].step : INT32_MAX;
        if (e < entities.size() && entityStep <= meshStep && entityStep <= passStep)
        {
            const LoopEntityDraw& drawn = entities[e++];
            if (IsThermal(drawn.technique))
            {
                use(Program::kThermal);
                DrawThermalEntity(drawn);
            }
            else
            {
                use(Program::kWorld);
                DrawWorldEntity(drawn.entity, grey, true);
            }
        }
        else if (m < meshes.size() && meshStep <= passStep)
        {
            const LoopMeshDraw& drawn = meshes[m++];
            if (IsThermal(drawn.technique))
            {
                use(Program::kThermal);
                DrawThermalMesh(drawn);
            }
            else
            {
                LogOnce("loop mesh:" + drawn.technique,
                        "render loop meshes of technique \"" + drawn.technique + "\" are not drawn");
            }
        }
        else
        {
            DrawPass(passes[p++]);
            // what comes after a pass goes to the context's target again
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glViewport(0, 0, target.width, target.height);
            current = Program::kNone;
        }
    }
    glBindVertexArray(0);
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GLFrameDrawer::DrawThermalEntity(const LoopEntityDraw& drawn)
{
    const Entity* entity = drawn.entity;
    if (entity == nullptr || entity->GetModel() == nullptr || entity->GetModel()->GetTriangleCount() == 0)
        return;
    glUniform1f(glGetUniformLocation(mThermalProgram, "uLightness"), Lightness(drawn.constants));
    glUniform1i(glGetUniformLocation(mThermalProgram, "uMode"), 0);
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
    DrawEntityGeometry(*entity, glGetUniformLocation(mThermalProgram, "uModel"));
}

void GLFrameDrawer::DrawThermalMesh(const LoopMeshDraw& drawn)
{
    const MeshBuffer& buffer = *drawn.buffer;
    if (buffer.GetLayout().positionOffset < 0 || buffer.GetCurrentPrimitiveCount() == 0)
        return;
    // a copy drawn once: uploaded into the one stream buffer
    UploadMesh(buffer, mStreamMesh, GL_STREAM_DRAW);
    float model[16];
    ModelMatrix(drawn.rotation, Vector(1.0f, 1.0f, 1.0f), drawn.position, model);
    glUniformMatrix4fv(glGetUniformLocation(mThermalProgram, "uModel"), 1, GL_FALSE, model);
    glUniform1f(glGetUniformLocation(mThermalProgram, "uLightness"), Lightness(drawn.constants));
    glUniform1i(glGetUniformLocation(mThermalProgram, "uMode"), drawn.technique == kThermalAlpha ? 1 : 2);
    glBindTexture(GL_TEXTURE_2D, BaseTextureName(buffer));
    DrawMesh(MeshDrawOf(buffer, mStreamMesh));
}

bool GLFrameDrawer::DrawPass(const LoopPassDraw& pass)
{
    GpuTarget* target = TargetFor(pass.target, pass.width, pass.height);
    if (target == nullptr)
        return false;
    GLuint source = 0;
    if (pass.sourceTexture != nullptr)
    {
        source = TextureName(pass.sourceTexture, pass.source);
    }
    else if (!pass.source.empty())
    {
        const auto found = mTargets.find(pass.source);
        if (found != mTargets.end() && &found->second == target)
        {
            LogOnce("pass reads its target:" + pass.source,
                    "a pass cannot read the target it draws into (\"" + pass.source + "\"); it is left out");
            return false;
        }
        if (found != mTargets.end())
            source = found->second.color;
    }

    const GLuint program = PassProgram(pass.technique);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, target->width, target->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uSource"), 0);
    glUniform1i(glGetUniformLocation(program, "uSampler0"), 1);
    glUniform2f(glGetUniformLocation(program, "uTexel"), 1.0f / static_cast<float>(target->width),
                1.0f / static_cast<float>(target->height));
    const bool across = pass.technique == kBlurAcross;
    glUniform2f(glGetUniformLocation(program, "uStep"), across ? 1.0f : 0.0f, across ? 0.0f : 1.0f);
    // across reads the heat, down the blur across
    glUniform1i(glGetUniformLocation(program, "uChannel"), across ? 0 : 1);
    const std::array<float, 4> offset = ConstantOr(pass.constants, "offset", {0.0f, 0.0f, 0.0f, 0.0f});
    const std::array<float, 4> visibility =
        ConstantOr(pass.constants, "visibility", {1.0f, 0.0f, 0.0f, 0.0f});
    glUniform4fv(glGetUniformLocation(program, "uOffset"), 1, offset.data());
    glUniform4fv(glGetUniformLocation(program, "uVisibility"), 1, visibility.data());

    // (a texture read for the first time is bound while it uploads: every
    // name is known before anything is bound for the pass)
    GLuint samplers[kPassSamplers] = {};
    for (int32_t i = 0; i < kPassSamplers; ++i)
    {
        const auto found = pass.samplers.find(i);
        if (found != pass.samplers.end() && found->second != nullptr)
            samplers[i] = TextureName(found->second, found->second->GetFilename());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source != 0 ? source : mBlackTexture);
    glBindSampler(0, mClampSampler);
    for (int32_t i = 0; i < kPassSamplers; ++i)
    {
        glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, samplers[i] != 0 ? samplers[i] : mBlackTexture);
        glBindSampler(static_cast<GLuint>(1 + i),
                      pass.filterMode == 0 ? mRepeatPointSampler : mRepeatSampler);
    }
    glBindVertexArray(mPassVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    for (GLuint unit = 0; unit <= static_cast<GLuint>(kPassSamplers); ++unit)
        glBindSampler(unit, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    target->drawn = mFrames;
    return true;
}

} // namespace kit
