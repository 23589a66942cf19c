// The GL drawer's debug lines and its text overlay's glyph quads.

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

// Puts lines, box edges and filled triangles into one vertex list, so a single upload serves at
// most two draw calls. The list is filled at once, while the GL work goes through Issue and may
// run later.
void GLFrameDrawer::DrawDebug(const ContextView& view, const FrameRecord& frame)
{
    mLineVertices.clear();
    auto point = [&](const Vector& p, uint32_t color)
    {
        float c;
        // Copies the colour's bits unchanged into the fourth float, where a cast would convert the
        // number. Each vertex is thus four floats, which the divisions by 4 below rely on.
        std::memcpy(&c, &color, 4);
        mLineVertices.insert(mLineVertices.end(), {p.x, p.y, p.z, c});
    };
    for (const Line3D& line : frame.lines)
    {
        point(line.start, line.color);
        point(line.end, line.color);
    }
    for (const Box3D& box : frame.boxes)
    {
        const Vector& a = box.box.min;
        const Vector& b = box.box.max;
        // Corners 0 to 3 go round the face at a.z and 4 to 7 go round the face at b.z in the same
        // order, so corner i + 4 lies opposite corner i.
        const Vector corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                                   {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
        // Four edges for each of the two faces, then four joining them: 24 line vertices a box.
        static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& edge : kEdges)
        {
            point(corners[edge[0]], box.color);
            point(corners[edge[1]], box.color);
        }
    }
    // Taken before the triangles are added, this marks where lines end. One line and one box give
    // 2 + 24 = 26, so a single triangle after them is drawn from vertex 26 with a count of 3.
    const size_t lineVertices = mLineVertices.size() / 4;
    for (const Triangle3D& triangle : frame.debugTriangles)
    {
        point(triangle.a, triangle.color);
        point(triangle.b, triangle.color);
        point(triangle.c, triangle.color);
    }
    std::array<float, 16> viewProjection;
    // Worked out now and captured by value, since a kept call may run after the view has changed.
    ViewProjection(view, viewProjection.data());
    // the vertices stay in mLineVertices until the next frame is drawn
    const GLuint program = mWorldProgram;
    const GLuint white = mWhiteTexture;
    const GLuint vao = mLineVao;
    const GLuint vbo = mLineVbo;
    Issue(
        [this, viewProjection, program, white, vao, vbo, lineVertices]
        {
            glUseProgram(program);
            glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                               viewProjection.data());
            // Uniforms keep their last values in a program, and this one also draws the world, so
            // the model matrix, lighting, fog and tint left by an earlier draw have to be
            // replaced.
            glUniformMatrix4fv(glGetUniformLocation(program, "uModel"), 1, GL_FALSE, kIdentity);
            glUniform1i(glGetUniformLocation(program, "uLit"), 0);
            glUniform1i(glGetUniformLocation(program, "uFog"), 0);
            glUniform4f(glGetUniformLocation(program, "uTint"), 1.0f, 1.0f, 1.0f, 1.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, white);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mLineVertices.size() * sizeof(float)),
                         mLineVertices.data(), GL_STREAM_DRAW);
            // These constants stand in for attributes the vertex array does not supply. They are
            // context state, not part of the vertex array, so binding it does not restore them.
            glVertexAttrib3f(1, 0.0f, 0.0f, 1.0f);
            glVertexAttrib2f(2, 0.0f, 0.0f);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices));
            if (mLineVertices.size() / 4 > lineVertices)
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(lineVertices),
                             static_cast<GLsizei>(mLineVertices.size() / 4 - lineVertices));
            glBindVertexArray(0);
        });
}

// Appends a quad as two triangles sharing the diagonal from (x1, y1) to (x2, y2). Nothing is drawn
// here.
void GLFrameDrawer::AddQuad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                            uint32_t color, uint32_t texture, int32_t mode, const Scissor2D& scissor)
{
    const int32_t first = static_cast<int32_t>(mVertices2D.size());
    const Vertex2D corners[6] = {{x1, y1, u1, v1, color}, {x2, y1, u2, v1, color}, {x2, y2, u2, v2, color},
                                 {x1, y1, u1, v1, color}, {x2, y2, u2, v2, color}, {x1, y2, u1, v2, color}};
    mVertices2D.insert(mVertices2D.end(), corners, corners + 6);
    // Only the last batch may grow, which keeps the drawing order and each batch's vertices
    // contiguous. Two like quads give first 0, count 12; one with another texture then starts at
    // 12, and a later quad with the first texture opens a third batch.
    if (!mBatches.empty() && mBatches.back().texture == texture && mBatches.back().mode == mode &&
        mBatches.back().scissor == scissor)
        mBatches.back().count += 6;
    else
        mBatches.push_back(Batch2D{texture, mode, first, 6, {0, 0}, scissor});
}

// Lays the text out on one baseline, with y as the top of the line. Without a loaded font and its
// texture it adds nothing.
void GLFrameDrawer::AddText(float x, float y, const std::string& text, uint32_t color)
{
    if (!mFont || !mFont->IsLoaded() || mFontTexture == 0)
        return;
    const float scale = 1.0f / static_cast<float>(Font::kAtlasSize);
    // Start and baseline are rounded to keep glyphs from beginning at a fraction of a pixel: x
    // 10.4, y 20.6 and an ascent of 12 put the pen at 10 and the baseline at 33.
    float penX = std::round(x);
    const float baseline = std::round(y) + static_cast<float>(mFont->GetAscent());
    Font::ForEachCharacter(
        text,
        [&](uint32_t character)
        {
            const Glyph& g = mFont->GetGlyph(character);
            // A glyph without a picture, such as a space, adds no quad but still moves the pen
            // below.
            if (g.width > 0 && g.height > 0)
            {
                const float gx = penX + static_cast<float>(g.bearingX);
                // Y grows downwards, so the bearing is subtracted to reach the glyph's top:
                // baseline 33 and bearing 9 give 24.
                const float gy = baseline - static_cast<float>(g.bearingY);
                AddQuad(gx, gy, gx + static_cast<float>(g.width), gy + static_cast<float>(g.height),
                        static_cast<float>(g.atlasX) * scale, static_cast<float>(g.atlasY) * scale,
                        static_cast<float>(g.atlasX + g.width) * scale,
                        static_cast<float>(g.atlasY + g.height) * scale, color, mFontTexture, kModeFont);
            }
            penX += static_cast<float>(g.advance);
        });
}

} // namespace kit
