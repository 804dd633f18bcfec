/*
 * Draws a scene with OpenGL, one camera after another, then lays the screen-space UI over the
 * result. For each camera RenderSubmit fills the shared RenderFrame, its instances go into one
 * buffer, and the shadow, opaque, transparent, dynamic and world UI passes read from it in that
 * order. Meshes and textures are uploaded on first use and again when their version changes. The
 * passes share GL state such as depth writes, blending and scissor, so each relies on what the one
 * before it leaves set. The GL context must be current for every call, including construction and
 * destruction.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/image/image_store.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/quality.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_submit.h"
#include "platform/ui/ui_draw_list.h"

namespace vk {

namespace {

// Interleaved layout of the mesh buffers, feeding vertex attributes 0 to 3. The attribute pointers
// in upload() take their offsets from it, so a change here must be matched there and in the
// shaders.
struct MeshVertex {
    float pos[3];
    float normal[3];
    float color[4];
    float uv[2];
};

// The GL copy of one Mesh. The version tells whether the copy is stale, and the byte counts hold
// the allocated buffer sizes, which for a dynamic mesh can exceed what is in use.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    size_t vboBytes = 0, eboBytes = 0;
};

struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
};

// Returns the shader object even when compilation fails. The failure then surfaces in link(),
// which is where the caller learns of it.
GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::error("Renderer: shader failed to compile: {}", buf);
    }
    return s;
}

GLuint link(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // While attached, a deleted shader is only marked for deletion; GL frees it together with the
    // program. Nothing else has to keep track of the two handles.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log::error("Renderer: shader failed to link: {}", buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// MeshInstance as vertex attributes 4..10: the model matrix's four columns,
// then colour, emission and the texture's scale and offset.
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLuint kInstanceAttributes = 7;
// bindInstances() steps through an instance in vec4 strides, so padding or an extra field would
// shift every attribute after it. Seven vec4s make 112 bytes per instance.
static_assert(sizeof(MeshInstance) == kInstanceAttributes * sizeof(glm::vec4), "MeshInstance is packed vec4s");

}  // namespace

// Holds every GL object and the per-frame data. Handles start at 0, a name that GL's delete calls
// ignore, so destroy() also works after an init() that stopped early.
struct GlRenderer::Impl {
    GLuint litProgram = 0, shadowProgram = 0, dynProgram = 0, uiProgram = 0;
    GLuint instanceVbo = 0;
    size_t instanceBytes = 0;
    GLuint dynVao = 0, dynVbo = 0, dynEbo = 0;
    size_t dynVboBytes = 0, dynEboBytes = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    // The side length the shadow texture was last allocated with. Zero differs from every
    // permitted size, so the first shadow pass allocates it.
    int shadowSize = 0;
    // Keyed by mesh id, not by address, so a new mesh placed where a dead one lived cannot pick up
    // the old buffers.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<ImageStore::Id, GpuTexture> textures;
    // Refilled for each camera, so after the camera loop it still describes the last one.
    RenderFrame frame;
    int drawCalls = 0;
    bool ready = false;

    struct LitUniforms {
        GLint viewProj, shadowMatrix, tex, shadowMap, ambient, sunDir, sunColor, hasSun, shadowMode, shadowStrength,
            unlit, lightCount, lightPos, lightDir, lightColor, lightParams, cameraPos;
    } lit{};
    // GL ignores writes to location -1, so a uniform that the shader compiler has dropped does no
    // harm.
    GLint shadowViewProj = -1;
    GLint dynViewProj = -1, dynTex = -1, dynAlphaOnly = -1;
    GLint uiMatrix = -1, uiTex = -1, uiAlphaOnly = -1;

    bool init();
    void destroy();
    GpuMesh* upload(const Mesh& mesh);
    GLuint texture(ImageStore::Id id);
    void uploadInstances();
    void bindInstances(GLuint vao, uint32_t firstInstance);
    void shadowPass();
    void litPass(const std::vector<MeshBatch>& batches);
    void dynamicPass();
    void uiPass(const std::vector<UiLayer>& layers, bool world, int width, int height);
    void freeDeadMeshes();
};

bool GlRenderer::Impl::init() {
    litProgram = link(shaders::kLitVertex, shaders::kLitFragment);
    shadowProgram = link(shaders::kShadowVertex, shaders::kShadowFragment);
    dynProgram = link(shaders::kDynamicVertex, shaders::kDynamicFragment);
    uiProgram = link(shaders::kUiVertex, shaders::kDynamicFragment);
    // Links all four programs before testing, so one run logs the errors of every broken shader.
    if (!litProgram || !shadowProgram || !dynProgram || !uiProgram) return false;

    auto u = [&](const char* n) { return glGetUniformLocation(litProgram, n); };
    // Filled by position: the names must follow the order of the fields in LitUniforms. Swapping
    // two of them still compiles, as all are GLint, but sends values to the wrong uniforms.
    lit = {u("uViewProj"),  u("uShadowMatrix"),   u("uTex"),      u("uShadowMap"),   u("uAmbient"),
           u("uSunDir"),    u("uSunColor"),       u("uHasSun"),   u("uShadowMode"),  u("uShadowStrength"),
           u("uUnlit"),     u("uLightCount"),     u("uLightPos"), u("uLightDir"),    u("uLightColor"),
           u("uLightParams"), u("uCameraPos")};
    shadowViewProj = glGetUniformLocation(shadowProgram, "uViewProj");
    dynViewProj = glGetUniformLocation(dynProgram, "uViewProj");
    dynTex = glGetUniformLocation(dynProgram, "uTex");
    dynAlphaOnly = glGetUniformLocation(dynProgram, "uAlphaOnly");
    uiMatrix = glGetUniformLocation(uiProgram, "uMatrix");
    uiTex = glGetUniformLocation(uiProgram, "uTex");
    uiAlphaOnly = glGetUniformLocation(uiProgram, "uAlphaOnly");

    glGenBuffers(1, &instanceVbo);

    // Sets up a VAO with its two buffers for either vertex type. UI vertices have two position
    // floats and the others three; colours are bytes that GL scales from 0..255 to 0..1. The
    // buffers get their storage later, in the passes that fill them.
    auto dynamicLayout = [](GLuint& vao, GLuint& vbo, GLuint& ebo, bool screen) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The VAO records the index buffer binding, so this must come after glBindVertexArray.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        if (screen) {
            auto stride = static_cast<GLsizei>(sizeof(ui::UiVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::UiVertex, x)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ui::UiVertex, u)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(ui::UiVertex, r)));
        } else {
            auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(DynamicVertex, r)));
        }
        glBindVertexArray(0);
    };
    dynamicLayout(dynVao, dynVbo, dynEbo, false);
    dynamicLayout(uiVao, uiVbo, uiEbo, true);

    glGenFramebuffers(1, &shadowFbo);
    glGenTextures(1, &shadowTex);
    // Rows are read and written without padding, which matches the tightly packed pixel vectors
    // used for uploads and readPixels().
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

void GlRenderer::Impl::destroy() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    meshes.clear();
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
    textures.clear();
    GLuint buffers[] = {instanceVbo, dynVbo, dynEbo, uiVbo, uiEbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {dynVao, uiVao};
    glDeleteVertexArrays(2, vaos);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    for (GLuint p : {litProgram, shadowProgram, dynProgram, uiProgram})
        if (p) glDeleteProgram(p);
}

// Releases the buffers of meshes destroyed since the last call. A mesh that was never drawn has no
// entry and is skipped.
void GlRenderer::Impl::freeDeadMeshes() {
    for (uint64_t id : Mesh::takeDestroyedIds()) {
        auto it = meshes.find(id);
        if (it == meshes.end()) continue;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        meshes.erase(it);
    }
}

// Returns the GL copy of a mesh, creating or refreshing it when needed. The pointer stays good
// while other meshes are added, since unordered_map does not move its elements when it grows. An
// upload leaves no VAO bound, so callers must bind theirs afterwards.
GpuMesh* GlRenderer::Impl::upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.id()];
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // Only enables the instance attributes and makes them advance once per instance. Their
        // pointers depend on the batch and are set by bindInstances() before each draw.
        for (GLuint i = 0; i < kInstanceAttributes; ++i) {
            glEnableVertexAttribArray(kFirstInstanceAttribute + i);
            glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
        }
        glBindVertexArray(0);
    }
    size_t n = mesh.vertices.size();
    std::vector<MeshVertex> verts(n);
    std::vector<Vec3> flat;
    const std::vector<Vec3>* normals = &mesh.normals;
    // Without one normal per vertex, face normals are computed instead. A vertex shared by several
    // triangles takes the normal of the last one, so a flat look needs separate vertices for each
    // face. Vertices in no valid triangle keep the upward default.
    if (mesh.normals.size() != n) {
        flat.assign(n, Vec3(0.0f, 1.0f, 0.0f));
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            flat[a] = flat[b] = flat[c] = math::normalizeSafe(
                glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]));
        }
        normals = &flat;
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.vertices[i];
        const Vec3& nn = (*normals)[i];
        // Colours and texture coordinates may be shorter than the vertex list; the rest become
        // white and (0, 0).
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0.0f);
        verts[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    // Indices past the vertex array would read out of bounds on the GPU.
    std::vector<uint32_t> idx;
    idx.reserve(mesh.triangles.size());
    // The bound t + 2 drops an incomplete triangle at the end, and a triangle with one bad index
    // is dropped whole, so the remaining indices stay in groups of three.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (mesh.triangles[t] < n && mesh.triangles[t + 1] < n && mesh.triangles[t + 2] < n)
            idx.insert(idx.end(), {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
    GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    size_t vb = verts.size() * sizeof(MeshVertex), ib = idx.size() * sizeof(uint32_t);
    // A dynamic mesh reuses its storage while the data fits and only grows; a static mesh is
    // reallocated at its exact size each time. Leftover bytes past the new data are harmless,
    // because indexCount covers only the current indices.
    if (vb > g.vboBytes || !mesh.dynamic) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), verts.data(), usage);
        g.vboBytes = vb;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
    }
    // Relies on g.vao still being bound: the index buffer binding belongs to the VAO, and with
    // another one bound this would change that one instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    if (ib > g.eboBytes || !mesh.dynamic) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), usage);
        g.eboBytes = ib;
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    g.version = mesh.version();
    return &g;
}

// Returns the GL texture for an image, uploading it if it is new or its version has changed. An
// upload binds to the active texture unit, so callers should have unit 0 active and bind the
// result themselves.
GLuint GlRenderer::Impl::texture(ImageStore::Id id) {
    const Image* img = ImageStore::global().get(id);
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->rgba.size() < static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4) {
        // A missing, empty or truncated image falls back to the white one. If that is itself
        // unusable, img becomes null and a single white pixel is made, which ends the recursion.
        if (id != ImageStore::kWhite) return texture(ImageStore::kWhite);
        img = nullptr;
    }
    GpuTexture& t = textures[id];
    if (t.tex && (!img || t.version == img->version)) return t.tex;
    if (!t.tex) glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    static const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img ? img->width : 1, img ? img->height : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img ? img->rgba.data() : white);
    // Only one mip level is uploaded, and GL's default minifying filter expects a full mip chain,
    // so without this line the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t.version = img ? img->version : 0;
    return t.tex;
}

// Copies the instances of every batch in the frame into one buffer. It must run after
// RenderSubmit::build and before any pass that calls bindInstances().
void GlRenderer::Impl::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = frame.instances.size() * sizeof(MeshInstance);
    if (bytes > instanceBytes) {
        // At least doubles the buffer so that slow growth does not reallocate every frame: with
        // 1000 bytes held and 1100 needed it becomes 2000.
        instanceBytes = std::max(bytes, instanceBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());
}

// Points the instance attributes at a batch's first instance, because glDrawElementsInstanced has
// no argument for a starting instance. For firstInstance 3 the base is 3 * 112 = 336 bytes, and
// the fifth vec4 starts at 336 + 64 = 400. The VAO stays bound for the draw that follows.
void GlRenderer::Impl::bindInstances(GLuint vao, uint32_t firstInstance) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t base = static_cast<size_t>(firstInstance) * sizeof(MeshInstance);
    for (GLuint i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
}

// Renders the depth of the shadow casters as seen through frame.shadowMatrix into shadowTex, which
// litPass() later samples. It leaves the default framebuffer bound but the viewport at the shadow
// map's size, so the caller must set its own again.
void GlRenderer::Impl::shadowPass() {
    int size = std::clamp(Quality::shadowMapSize(RenderSettings::current().shadowMapSize), 256, 8192);
    if (size != shadowSize) {
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Samples outside the map read the farthest depth, so with the less-or-equal comparison
        // those places count as lit.
        float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        // Sampling returns the result of a depth comparison instead of the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has no colour attachment, so colour drawing and reading are turned off
        // for it.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // With comparison on, linear filtering blends the results of neighbouring depth tests and
    // softens the edge. It is set every pass because the choice can change between cameras without
    // a new size.
    GLint filter = frame.softShadows ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // glClear skips the depth buffer while depth writes are off, so this has to come first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
    for (const MeshBatch& b : frame.shadowCasters) {
        GpuMesh* g = upload(*b.mesh);
        if (!g->indexCount) continue;
        bindInstances(g->vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws mesh batches with lighting, once for the opaque and once for the transparent list. The
// caller sets blending and depth writes beforehand; this only picks the blend function. Batches
// are drawn in the order given.
void GlRenderer::Impl::litPass(const std::vector<MeshBatch>& batches) {
    if (batches.empty()) return;
    glUseProgram(litProgram);
    glm::mat4 vp = frame.projection * frame.view;
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
    glUniform3f(lit.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform3f(lit.cameraPos, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
    glUniform1i(lit.hasSun, frame.hasSun ? 1 : 0);
    if (frame.hasSun) {
        Vec3 d = math::normalizeSafe(frame.sun.direction);
        glUniform3f(lit.sunDir, d.x, d.y, d.z);
        glUniform3f(lit.sunColor, frame.sun.color.r, frame.sun.color.g, frame.sun.color.b);
    }
    // 0 means no shadows, 1 hard and 2 soft.
    glUniform1i(lit.shadowMode, !frame.sunShadows ? 0 : frame.softShadows ? 2 : 1);
    glUniform1f(lit.shadowStrength, frame.shadowStrength);
    // Zeroed and always sent at full length, so unused slots hold no leftovers. Lights beyond
    // kMaxLights are ignored. The fourth position component carries the light type, and the first
    // two parameters are the range and the spot cosine.
    float pos[RenderFrame::kMaxLights * 4] = {}, dir[RenderFrame::kMaxLights * 4] = {},
          col[RenderFrame::kMaxLights * 4] = {}, par[RenderFrame::kMaxLights * 4] = {};
    int count = static_cast<int>(std::min<size_t>(frame.lights.size(), RenderFrame::kMaxLights));
    for (int i = 0; i < count; ++i) {
        const FrameLight& l = frame.lights[static_cast<size_t>(i)];
        Vec3 d = math::normalizeSafe(l.direction);
        float* p4 = pos + i * 4;
        p4[0] = l.position.x, p4[1] = l.position.y, p4[2] = l.position.z, p4[3] = static_cast<float>(l.type);
        float* d4 = dir + i * 4;
        d4[0] = d.x, d4[1] = d.y, d4[2] = d.z;
        float* c4 = col + i * 4;
        c4[0] = l.color.r, c4[1] = l.color.g, c4[2] = l.color.b;
        float* q4 = par + i * 4;
        q4[0] = l.range, q4[1] = l.spotCos;
    }
    glUniform1i(lit.lightCount, count);
    glUniform4fv(lit.lightPos, RenderFrame::kMaxLights, pos);
    glUniform4fv(lit.lightDir, RenderFrame::kMaxLights, dir);
    glUniform4fv(lit.lightColor, RenderFrame::kMaxLights, col);
    glUniform4fv(lit.lightParams, RenderFrame::kMaxLights, par);
    glUniform1i(lit.tex, 0);
    glUniform1i(lit.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // Leaves unit 0 active, because the material loop and any upload in texture() bind there.
    // Otherwise they would replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);

    // Colour, emission and texture placement come with each instance; the
    // batch's material only sets what its instances share.
    const Material* current = nullptr;
    for (const MeshBatch& b : batches) {
        GpuMesh* g = upload(*b.mesh);
        if (!g->indexCount) continue;
        const Material& m = *b.material;
        // State changes only when one of these three shared values differs from the last batch
        // drawn. A new material property set through a uniform here must join this test, or
        // batches would inherit the value of an earlier one.
        if (!current || current->mainTexture != m.mainTexture || current->unlit != m.unlit ||
            current->blend != m.blend) {
            current = &m;
            glUniform1i(lit.unlit, m.unlit ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, texture(m.mainTexture));
            if (m.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Must follow upload(), which unbinds the VAO when it sends new data.
        bindInstances(g->vao, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++drawCalls;
    }
}

// Draws the frame's dynamic geometry from a single vertex and index buffer, one draw per batch in
// list order. Blending must already be on, since only the blend function is set here.
void GlRenderer::Impl::dynamicPass() {
    if (frame.dynamicBatches.empty()) return;
    glUseProgram(dynProgram);
    glm::mat4 vp = frame.projection * frame.view;
    glUniformMatrix4fv(dynViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(dynTex, 0);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    size_t vb = frame.dynamicVertices.size() * sizeof(DynamicVertex);
    // Storage grows as in uploadInstances() and never shrinks, so most frames only overwrite its
    // front part.
    if (vb > dynVboBytes) {
        dynVboBytes = std::max(vb, dynVboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynVboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), frame.dynamicVertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynEbo);
    size_t ib = frame.dynamicIndices.size() * sizeof(uint32_t);
    if (ib > dynEboBytes) {
        dynEboBytes = std::max(ib, dynEboBytes * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynEboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), frame.dynamicIndices.data());
    glDisable(GL_CULL_FACE);
    // The geometry is still hidden by solid surfaces but writes no depth, so overlapping
    // see-through pieces do not cut each other out. Both this and culling are put back at the end.
    glDepthMask(GL_FALSE);
    for (const DynamicBatch& b : frame.dynamicBatches) {
        glBindTexture(GL_TEXTURE_2D, texture(b.texture));
        glUniform1i(dynAlphaOnly, b.alphaOnly ? 1 : 0);
        glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++drawCalls;
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Draws the UI layers of one kind and skips the others. World layers go through the current camera
// and are tested against its depth, so this runs once per camera; screen layers are drawn once,
// over the whole window, with depth testing off.
void GlRenderer::Impl::uiPass(const std::vector<UiLayer>& layers, bool world, int width, int height) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (world) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
    }
    glUseProgram(uiProgram);
    glUniform1i(uiTex, 0);
    // Maps pixels to clip space with the origin at the bottom left and y up.
    glm::mat4 screen = glm::orthoLH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glm::mat4 vp = frame.projection * frame.view;
    glBindVertexArray(uiVao);
    for (const UiLayer& layer : layers) {
        const ui::UiDrawList* list = layer.list;
        if (layer.worldSpace != world || !list || list->commands.empty() || list->vertices.empty()) continue;
        glm::mat4 m = world ? vp * layer.canvasToWorld : screen;
        glUniformMatrix4fv(uiMatrix, 1, GL_FALSE, glm::value_ptr(m));
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Each layer replaces the whole buffer. Draws already issued for an earlier layer still
        // see their own data, as GL keeps the order of commands.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->vertices.size() * sizeof(ui::UiVertex)),
                     list->vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(uint32_t)),
                     list->indices.data(), GL_STREAM_DRAW);
        for (const ui::UiDrawCommand& c : list->commands) {
            // Added as size_t so that a large firstIndex cannot wrap around in 32 bits and pass
            // the check. Commands that reach past the index list are skipped.
            if (c.indexCount == 0 || static_cast<size_t>(c.firstIndex) + c.indexCount > list->indices.size()) continue;
            // Scissor rectangles are in window pixels, so they fit only screen layers; a canvas in
            // the world may be tilted or scaled.
            if (c.clip.enabled && !world) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(c.clip.x0), static_cast<GLint>(c.clip.y0),
                          static_cast<GLsizei>(std::max(0.0f, c.clip.x1 - c.clip.x0)),
                          static_cast<GLsizei>(std::max(0.0f, c.clip.y1 - c.clip.y0)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, texture(c.image));
            glUniform1i(uiAlphaOnly, c.alphaOnly ? 1 : 0);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
            ++drawCalls;
        }
    }
    // Both settings also limit glClear, so they are reset here for the next camera or frame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    // Turned on before anything is uploaded, so that the ids of destroyed meshes are there for
    // freeDeadMeshes() to collect.
    Mesh::watchDestroyed(true);
    impl_->ready = impl_->init();
}

GlRenderer::~GlRenderer() {
    impl_->destroy();
    Mesh::watchDestroyed(false);
}

bool GlRenderer::ok() const { return impl_->ready; }

int GlRenderer::lastDrawCalls() const { return impl_->drawCalls; }

void GlRenderer::render(const Scene& scene, int width, int height, const std::vector<UiLayer>& ui) {
    Impl& r = *impl_;
    // Reset before the ready check, so lastDrawCalls() reports 0 when nothing can be drawn.
    r.drawCalls = 0;
    if (!r.ready) return;
    r.freeDeadMeshes();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    std::vector<Camera*> cams = Camera::allCameras(scene);
    // Without a camera nothing else would clear the window, and the UI would be drawn over old
    // contents.
    if (cams.empty()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cams) {
        RenderSubmit::build(*cam, scene, r.frame);
        r.uploadInstances();
        // Set again for each camera, because the passes of the previous one leave culling and
        // blending changed.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Triangles wound clockwise as seen on screen are the front faces; the others are culled
        // in the mesh passes.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        if (r.frame.sunShadows && !r.frame.shadowCasters.empty()) {
            r.shadowPass();
        } else if (r.frame.sunShadows) {
            // With no casters the shadow map is not redrawn and may hold another camera's depths,
            // so litPass() is told to leave it out.
            r.frame.sunShadows = false;
        }
        const int* vp = r.frame.viewport;
        // Needed after shadowPass(), which changes the viewport.
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        // glClear ignores the viewport. The scissor keeps this camera from wiping what others have
        // drawn elsewhere in the window.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
        glDepthMask(GL_TRUE);
        auto flags = static_cast<CameraClearFlags>(r.frame.clearFlags);
        if (flags == CameraClearFlags::SolidColor) {
            const Color& c = r.frame.clearColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (flags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        r.litPass(r.frame.opaque);
        glEnable(GL_BLEND);
        // Transparent surfaces are tested against the opaque depth but do not write their own, so
        // one does not hide another drawn later behind it.
        glDepthMask(GL_FALSE);
        r.litPass(r.frame.transparent);
        glDepthMask(GL_TRUE);
        r.dynamicPass();
        r.uiPass(ui, true, width, height);
        glDisable(GL_BLEND);
    }
    // Comes after all cameras, so that screen layers cover the whole picture and no camera clears
    // them away.
    r.uiPass(ui, false, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
}

// Copies the back buffer into rgba as rows from top to bottom. Call it after render() and before
// the buffers are swapped, since a swap leaves the back buffer undefined. On failure rgba is left
// as it was.
bool GlRenderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (!impl_->ready || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Clears errors left by earlier calls, so the check after glReadPixels reports only this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first. For a height of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
    // Blending also changes the alpha stored in the window, so it is overwritten to make the image
    // fully opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace vk
