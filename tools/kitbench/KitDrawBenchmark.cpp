// Times the OpenGL backend drawing the kit's test scene off-screen: 200
// textured mesh objects, a sun, depth fog, 500 overlay quads and texts.
// Not a test: scripts/bench-draw.sh builds and runs it.
//
//   kit_draw_benchmark [WIDTHxHEIGHT [FRAMES]]   (default 1920x1080, 300)
//
// Every frame is drawn (the off-screen backend's default draws only what is
// read back). Prints frames per second by wall time, the CPU time per frame
// (the drawing thread's and the whole process's, the rasteriser's threads
// included) and the heap calls of every kind (the GL driver's included) the
// backend made per presented frame once warmed up, each with its goal and
// the verdict of that figure.

#include "platform/kit/KitCamera.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"

#include "AllocationCounter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <png.h>
#include <string>
#include <vector>

namespace
{

double Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<uint8_t> CheckerPng()
{
    const int size = 64;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            rgba.insert(rgba.end(), {uint8_t(dark ? 60 : 220), uint8_t(dark ? 90 : 200), 40, 255});
        }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = size;
    image.height = size;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(bytes);
    png_image_write_to_memory(&image, out.data(), &bytes, 0, rgba.data(), 0, nullptr);
    out.resize(bytes);
    return out;
}

// A textured, lit cube of 12 triangles around the origin.
std::shared_ptr<kit::MeshBuffer> Cube(float half)
{
    struct V
    {
        float p[3];
        float n[3];
        float uv[2];
    };
    std::vector<V> vertices;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2)
        {
            float n[3] = {0, 0, 0};
            n[axis] = static_cast<float>(sign);
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners)
            {
                V vertex{};
                vertex.p[axis] = half * static_cast<float>(sign);
                vertex.p[u] = half * c[0];
                vertex.p[v] = half * c[1];
                std::memcpy(vertex.n, n, sizeof(n));
                vertex.uv[0] = (c[0] + 1) * 0.5f;
                vertex.uv[1] = (c[1] + 1) * 0.5f;
                vertices.push_back(vertex);
            }
        }
    auto buffer = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = sizeof(V);
    layout.positionOffset = 0;
    layout.normalOffset = 12;
    layout.texCoordOffset = 24;
    buffer->AllocateVertices(layout, static_cast<int32_t>(vertices.size()));
    std::memcpy(buffer->LockVertices(0, static_cast<int32_t>(vertices.size())), vertices.data(),
                vertices.size() * sizeof(V));
    buffer->UnlockVertices();
    buffer->SetBaseTexture("checker.png");
    return buffer;
}

// The process's resident memory now, in MiB (-1 when unknown).
double ResidentMiB()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1.0;
    char line[256];
    double kib = -1.0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1)
            break;
    std::fclose(status);
    return kib < 0.0 ? -1.0 : kib / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 1920;
    int height = 1080;
    int frames = 300;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
    {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT [FRAMES]]\n", argv[0]);
        return 2;
    }
    if (argc > 2)
        frames = std::atoi(argv[2]);
    if (width < 1 || height < 1 || frames < 1)
        return 2;

    const std::vector<uint8_t> checker = CheckerPng();
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& bytes)
        {
            if (name != "checker.png")
                return false;
            bytes = checker;
            return true;
        });

    kit::Renderer& renderer = kit::GetRenderer();
    renderer.SetBackend(kit::CreateOffscreenBackend(std::make_unique<kit::HeadlessBackend>(),
                                                    kit::OffscreenDrawing::kEveryFrame));
    kit::VideoConfig config;
    config.width = width;
    config.height = height;
    if (!renderer.InitEngine(config))
    {
        std::fprintf(stderr, "%s\n", renderer.GetLastError().c_str());
        return 1;
    }

    // 200 cubes on a 20 x 10 grid in front of the camera
    std::vector<std::shared_ptr<kit::MeshBufferObject>> objects;
    for (int i = 0; i < 200; ++i)
    {
        auto object = kit::MeshBufferObject::Create(Cube(8.0f));
        object->SetPosition(kit::Vector(150.0f + 40.0f * static_cast<float>(i / 20),
                                        -380.0f + 40.0f * static_cast<float>(i % 20), -30.0f));
        objects.push_back(object);
    }
    auto sun =
        kit::LightSource::Create(kit::LightType::Directional, kit::Vector(-0.3f, 0.4f, 1.0f), 0.0f, 1.0f);
    renderer.SetLinearDepthFog(true, 0xFFC0B0A0u, 200.0f, 700.0f);
    kit::RenderContext& context = kit::GetMainRenderContext();
    context.SetSize(width, height);
    context.SetFOV(90.0f, 0.0f);
    kit::GetMainCamera().SetPosition(kit::Vector(0, 0, 60));
    kit::GetMainCamera().SetOrientation(kit::Vector(0, 20, 0));
    renderer.AddContext(&context, "main", 1.0f);

    auto drawFrame = [&](int frame)
    {
        renderer.RenderContexts(-1e30f, 1e30f);
        for (int q = 0; q < 500; ++q)
        {
            const float x = static_cast<float>((q * 37 + frame) % (width - 40));
            const float y = static_cast<float>((q * 53) % (height - 20));
            renderer.DrawSolidQuad(x, y, x + 32, y + 16, 0x80FFFFFFu & (0xFF000000u | (q * 2654435761u)));
        }
        for (int t = 0; t < 100; ++t)
            renderer.DrawText2D(10.0f + static_cast<float>((t % 5) * 300),
                                10.0f + static_cast<float>(t / 5) * 20.0f, "Vantorix 4100 benchmark line",
                                0xFFFFFFFFu);
        renderer.UpdateScreen();
    };
    // warm-up: textures, buffers, shader variants
    for (int i = 0; i < 10; ++i)
        drawFrame(i);
    kit::Image probe;
    renderer.GetBackend()->ReadBackBuffer(probe);

    // allocations of the backend alone, presenting a finished record
    const kit::FrameRecord record = renderer.GetLastPresentedFrame();
    const int64_t before = worldbench::AllocationCount();
    for (int i = 0; i < 20; ++i)
        renderer.GetBackend()->Present(record);
    const int64_t backendAllocations = worldbench::AllocationCount() - before;

    const double residentWarm = ResidentMiB();
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i)
        drawFrame(i);
    // the last frame is finished when its pixels can be read
    renderer.GetBackend()->ReadBackBuffer(probe);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    const double process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    const double residentEnd = ResidentMiB();

    // the goal: 30 frames a second on two cores, so at most two cores'
    // 33.3 ms of CPU a frame for the whole process
    const double processMs = process * 1000.0 / frames;
    const double perFrame = static_cast<double>(backendAllocations) / 20.0;
    const bool counted = worldbench::AllocationsCounted();
    std::printf("%dx%d, %d frames, every frame drawn\n", width, height, frames);
    std::printf("frames per second by wall time: %.1f\n", frames / wall);
    std::printf("resident memory: %.1f MiB after warm-up, %.1f MiB after the timed frames\n", residentWarm,
                residentEnd);
    std::printf(
        "CPU per frame: %.2f ms (drawing thread), %.2f ms (process, %.1f frames per second on two cores); "
        "goal <= 66.7 ms (process): %s\n",
        thread * 1000.0 / frames, processMs, 2000.0 / std::max(processMs, 1e-9),
        processMs <= 2000.0 / 30.0 ? "met" : "missed");
    if (counted)
        std::printf(
            "heap calls per presented frame after warm-up, the GL driver's included: %.2f; goal 0: %s\n",
            perFrame, backendAllocations == 0 ? "met" : "missed");
    else
        std::printf("heap calls per presented frame: not counted under the sanitizers\n");
    objects.clear();
    renderer.DeInitEngine();
    kit::SetFileReader(nullptr);
    return 0;
}
