// vehicle_bend_gpu_bench: the two ways of drawing bent 4-block vehicle bodies, measured in
// one run in a hidden 540 × 960 window — on the CPU (the game's way: the body's spline frames
// evaluated, its shell and windows bent vertex by vertex, uploaded, drawn) and in the vertex
// shader (the same frames sent as a uniform array per body, the shell's binding in a static
// buffer, the bend done per vertex by GL). Both draw with one plain lit shader, so the
// difference is the bend and its upload. Reports, for 3 moving bodies (a busy move) and 30
// (every queued vehicle of a 10 × 12 board bent at once): per body, the CPU time of the bend
// and its upload (frames evaluated, and either vertices bent and uploaded or frames packed
// into uniforms) and of the whole submission (the draws too, where a software GL shades the
// vertices); and the whole frame's time with GL's work finished. Needs a
// display (xvfb-run works).
#include "bench/CornerShape.hpp"

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/deform/MeshBend.hpp"
#include "engine/deform/SplineFrames.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"
#include "engine/platform/sdl/GlProgram.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr int kMaxFrames = 32;  // spline frames a body's uniform array holds

constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
out vec4 fragColor;
void main() {
  float d = clamp((dot(normalize(vNormal), normalize(vec3(0.35, 1.0, 0.5))) + 0.4) / 1.4, 0.0, 1.0);
  fragColor = vec4(vec3(0.9, 0.35, 0.25) * (0.35 + 0.65 * d), 1.0);
}
)";

constexpr const char* kCpuVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uWorld;
out vec3 vNormal;
void main() {
  vNormal = mat3(uWorld) * aNormal;
  gl_Position = uViewProjection * uWorld * vec4(aPosition, 1.0);
}
)";

// aBinding: offsets across the rest line (right, up) and the place along it in frame steps;
// aNormal: the normal in the rest line's axes. uFrames: per frame its position and axes.
constexpr const char* kGpuVertex = R"(#version 330 core
layout(location = 0) in vec3 aBinding;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uWorld;
uniform int uFrameCount;
uniform vec4 uFrames[4 * 32];
out vec3 vNormal;
void main() {
  float at = clamp(floor(aBinding.z), 0.0, float(uFrameCount - 2));
  float f = aBinding.z - at;
  int i = int(at) * 4;
  vec3 p = mix(uFrames[i].xyz, uFrames[i + 4].xyz, f);
  vec3 r = mix(uFrames[i + 1].xyz, uFrames[i + 5].xyz, f);
  vec3 u = mix(uFrames[i + 2].xyz, uFrames[i + 6].xyz, f);
  vec3 w = mix(uFrames[i + 3].xyz, uFrames[i + 7].xyz, f);
  vNormal = mat3(uWorld) * (aNormal.x * r + aNormal.y * u + aNormal.z * w);
  gl_Position = uViewProjection * uWorld * vec4(p + aBinding.x * r + aBinding.y * u, 1.0);
}
)";

struct GpuVertex {
  glm::vec3 binding, normal;
};

// One drawable part of the body (shell or windows) in both forms.
struct Part {
  engine::MeshBend bend;
  engine::Mesh bent;  // the CPU path's reused copy
  GLuint cpuVao = 0, cpuVbo = 0, cpuIbo = 0;
  GLuint gpuVao = 0, gpuVbo = 0, gpuIbo = 0;
  GLsizei indexCount = 0;
};

struct Scene {
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  engine::Spline* spline = nullptr;
  engine::SplineFrames frames;
  std::vector<Part> parts;
  engine::GlProgram cpuProgram, gpuProgram;
  glm::mat4 viewProjection{1.0f};
  std::vector<glm::vec4> packed;
  // Two corner shapes, alternated so that every body bends anew.
  std::vector<glm::vec3> shapes[2];
  int shape = 0;
};

Scene* scene = nullptr;

GLuint Buffer(GLenum target, const void* data, std::size_t bytes, GLenum usage) {
  GLuint id = 0;
  glGenBuffers(1, &id);
  glBindBuffer(target, id);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
  return id;
}

void Attribute(GLuint index, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// The rest mesh's vertices as the vertex shader binds them to the rest line of `frames`.
std::vector<GpuVertex> GpuBinding(const engine::Mesh& rest, const engine::SplineFrames& frames) {
  std::vector<GpuVertex> out;
  for (const engine::Vertex& v : rest.vertices) {
    const glm::vec3 d = v.position - frames.restOrigin();
    out.push_back({{glm::dot(d, frames.restRight()), glm::dot(d, frames.restUp()),
                    glm::dot(d, frames.restForward()) / frames.spacing()},
                   {glm::dot(v.normal, frames.restRight()), glm::dot(v.normal, frames.restUp()),
                    glm::dot(v.normal, frames.restForward())}});
  }
  return out;
}

void AddPart(Scene& s, const engine::Mesh& rest) {
  Part& part = s.parts.emplace_back();
  part.bend.Bind(rest, s.frames, part.bent);
  part.indexCount = static_cast<GLsizei>(part.bent.indices.size());
  glGenVertexArrays(1, &part.cpuVao);
  glBindVertexArray(part.cpuVao);
  part.cpuVbo = Buffer(GL_ARRAY_BUFFER, part.bent.vertices.data(), part.bent.vertices.size() * sizeof(engine::Vertex),
                       GL_DYNAMIC_DRAW);
  part.cpuIbo = Buffer(GL_ELEMENT_ARRAY_BUFFER, part.bent.indices.data(), part.bent.indices.size() * 4, GL_STATIC_DRAW);
  Attribute(0, sizeof(engine::Vertex), offsetof(engine::Vertex, position));
  Attribute(1, sizeof(engine::Vertex), offsetof(engine::Vertex, normal));
  const std::vector<GpuVertex> binding = GpuBinding(rest, s.frames);
  glGenVertexArrays(1, &part.gpuVao);
  glBindVertexArray(part.gpuVao);
  part.gpuVbo = Buffer(GL_ARRAY_BUFFER, binding.data(), binding.size() * sizeof(GpuVertex), GL_STATIC_DRAW);
  part.gpuIbo = Buffer(GL_ELEMENT_ARRAY_BUFFER, rest.indices.data(), rest.indices.size() * 4, GL_STATIC_DRAW);
  Attribute(0, sizeof(GpuVertex), offsetof(GpuVertex, binding));
  Attribute(1, sizeof(GpuVertex), offsetof(GpuVertex, normal));
  glBindVertexArray(0);
}

glm::mat4 Place(int body) {
  return glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(body % 10), 0.0f, 4.0f * static_cast<float>(body / 10)));
}

// Time spent on the CPU for the bodies of the frames drawn so far.
struct CpuTime {
  double bendSeconds = 0.0;  // frames evaluated and the bend sent: vertices or uniforms
  double submitSeconds = 0.0;  // all of it, the draws too
};

// One frame of `bodies` bent bodies, drawn one of the two ways, GL's work finished.
void DrawFrame(Scene& s, bool gpu, int bodies, CpuTime& time) {
  using Clock = std::chrono::steady_clock;
  engine::GlProgram& program = gpu ? s.gpuProgram : s.cpuProgram;
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(s.viewProjection));
  glUniform1i(program.Uniform("uFrameCount"), static_cast<GLint>(s.frames.frameCount()));
  const GLint world = program.Uniform("uWorld");
  const GLint framesAt = program.Uniform("uFrames");
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.78f, 0.89f, 0.84f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (int body = 0; body < bodies; ++body) {
    // The spline's rebuild is the same in both ways, and outside the figures.
    s.shape = 1 - s.shape;
    s.spline->SetPoints(s.shapes[s.shape], engine::SplineSpace::Local);
    s.spline->Rebuild(true);
    const Clock::time_point began = Clock::now();
    s.frames.Evaluate(s.spline->curve(), glm::mat4(1.0f));
    glUniformMatrix4fv(world, 1, GL_FALSE, glm::value_ptr(Place(body)));
    if (gpu) {
      s.packed.clear();
      const auto& spans = s.frames.segments();
      for (std::size_t i = 0; i <= spans.size(); ++i) {
        const engine::SplineFrames::Segment& a = spans[i < spans.size() ? i : i - 1];
        const float f = i < spans.size() ? 0.0f : 1.0f;
        for (const glm::vec3& v : {a.position + f * a.dPosition, a.right + f * a.dRight, a.up + f * a.dUp,
                                   a.forward + f * a.dForward})
          s.packed.emplace_back(v, 0.0f);
      }
      glUniform4fv(framesAt, static_cast<GLsizei>(s.packed.size()), glm::value_ptr(s.packed.front()));
    } else {
      for (Part& part : s.parts) {
        part.bend.Apply(s.frames, part.bent);
        glBindBuffer(GL_ARRAY_BUFFER, part.cpuVbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(part.bent.vertices.size() * sizeof(engine::Vertex)),
                        part.bent.vertices.data());
      }
    }
    const Clock::time_point bent = Clock::now();
    for (Part& part : s.parts) {
      glBindVertexArray(gpu ? part.gpuVao : part.cpuVao);
      glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    time.bendSeconds += std::chrono::duration<double>(bent - began).count();
    time.submitSeconds += std::chrono::duration<double>(Clock::now() - began).count();
  }
  glFinish();
}

// Pixels of the two ways' frames of three bodies in the same shapes that differ by more
// than a step of 8 in any channel: the vertex shader bends as the CPU does.
std::size_t DifferingPixels(Scene& s) {
  const glm::ivec2 size = s.platform->window().DrawableSize();
  std::vector<unsigned char> images[2];
  for (int way = 0; way < 2; ++way) {
    CpuTime ignored;
    s.shape = 0;
    DrawFrame(s, way == 1, 3, ignored);
    images[way].resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, images[way].data());
  }
  std::size_t differing = 0;
  for (std::size_t i = 0; i < images[0].size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(images[0][i + c] - images[1][i + c]) > 8) {
        ++differing;
        break;
      }
  return differing;
}

void BM_BentBodies(benchmark::State& state) {
  Scene& s = *scene;
  const bool gpu = state.range(0) == 1;
  const int bodies = static_cast<int>(state.range(1));
  state.SetLabel(std::string(gpu ? "vertex shader" : "cpu") + ", " + std::to_string(bodies) + " bodies");
  CpuTime time;
  for (auto _ : state) DrawFrame(s, gpu, bodies, time);
  const auto perBody = static_cast<double>(state.iterations()) * bodies;
  state.counters["bend_us_per_body"] = time.bendSeconds * 1e6 / perBody;
  state.counters["cpu_us_per_body"] = time.submitSeconds * 1e6 / perBody;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BentBodies)->ArgsProduct({{0, 1}, {3, 30}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("vehicle_bend_gpu_bench: skipped, no display (run it under xvfb-run)\n");
    return 0;
  }
  engine::Log::SetConsoleOutput(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  Scene s;
  s.platform = engine::SdlPlatform::Create(
      {.window = {.title = "vehicle_bend_gpu_bench", .size = {540, 960}, .hidden = true, .resizable = false,
                  .vsync = false}},
      &error);
  if (!s.platform) {
    std::printf("vehicle_bend_gpu_bench: skipped, %s\n", error.c_str());
    return 0;
  }
  s.engine = std::make_unique<engine::Engine>(*s.platform);
  content::RegisterTemplates();
  engine::GameObject* root = engine::Instantiate(*engine::PrefabRegistry::Find(content::templates::VehicleName(4)));
  auto* deformer = root->GetComponentInChildren<engine::SplineMeshDeformer>();
  s.spline = deformer->spline.Get();
  s.frames.Bind(s.spline->curve(), deformer->frameSpacing);
  if (s.frames.frameCount() > static_cast<std::size_t>(kMaxFrames)) {
    std::printf("vehicle_bend_gpu_bench: %zu frames exceed the shader's %d\n", s.frames.frameCount(), kMaxFrames);
    return 1;
  }
  for (const engine::Ref<engine::MeshRenderer>& renderer : deformer->renderers) AddPart(s, *renderer->mesh());
  const std::vector<glm::vec3> rest = s.spline->GetPoints(engine::SplineSpace::Local);
  s.shapes[0] = bench::CornerShape(rest, 1.2f);
  s.shapes[1] = bench::CornerShape(rest, 1.25f);
  if (!s.cpuProgram.Build("cpu bend", kCpuVertex, kFragment, error) ||
      !s.gpuProgram.Build("vertex shader bend", kGpuVertex, kFragment, error)) {
    std::printf("vehicle_bend_gpu_bench: %s\n", error.c_str());
    return 1;
  }
  const glm::ivec2 size = s.platform->window().DrawableSize();
  glViewport(0, 0, size.x, size.y);
  s.viewProjection = glm::perspective(glm::radians(40.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 0.5f, 60.0f) *
                     glm::lookAt(glm::vec3(4.5f, 17.0f, -7.0f), glm::vec3(4.5f, 0.0f, 5.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  std::size_t vertices = 0;
  for (const Part& part : s.parts) vertices += part.bend.vertexCount();
  std::printf("vehicle_bend_gpu_bench: %s, %d x %d, a 4-block body of %zu vertices and %zu frames\n",
              s.platform->device().DriverName().c_str(), size.x, size.y, vertices, s.frames.frameCount());
  std::printf("vehicle_bend_gpu_bench: the two ways' frames differ in %zu pixels of %d\n", DifferingPixels(s),
              size.x * size.y);
  scene = &s;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  scene = nullptr;
  s.parts.clear();
  return 0;
}
