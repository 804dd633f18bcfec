// GLSL 3.30 sources of the renderer's programs. Private to gl_renderer.cpp.
#pragma once

namespace vk::shaders {

// Flat-shaded, lit meshes: per instance the model matrix (attributes 4..7),
// the material's colour, its emission (w: receives shadows) and its texture
// scale and offset (8..10); vertex colour x material colour x texture, one
// directional light with a shadow map plus a few point and spot lights,
// emission added last.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec4 aTexST;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
flat out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
flat out vec4 vEmission;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    vColor = aTint * aColor;
    vEmission = aEmission;
    vUv = aUv * aTexST.xy + aTexST.zw;
    vShadow = uShadowMatrix * w;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
flat in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
flat in vec4 vEmission;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uAmbient;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform int uUnlit;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightParams[8];
uniform vec3 uCameraPos;
out vec4 fragColor;

float sunShadow(float ndl) {
    if (uShadowMode == 0 || vEmission.w < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
    float lit;
    if (uShadowMode == 1) {
        lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    } else {
        vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, p.z - bias));
        lit /= 9.0;
    }
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec4 albedo = vColor * texture(uTex, vUv);
    if (uUnlit != 0) {
        fragColor = vec4(albedo.rgb + vEmission.rgb, albedo.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    if (uHasSun != 0) {
        float ndl = max(dot(n, -uSunDir), 0.0);
        light += uSunColor * ndl * sunShadow(ndl);
    }
    for (int i = 0; i < uLightCount; ++i) {
        vec3 c = uLightColor[i].rgb;
        int type = int(uLightPos[i].w + 0.5);
        if (type == 0) {
            light += c * max(dot(n, -uLightDir[i].xyz), 0.0);
            continue;
        }
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uLightParams[i].x, 0.0, 1.0);
        float att = fall * fall;
        if (type == 2) {
            float cosA = dot(-l, uLightDir[i].xyz);
            att *= smoothstep(uLightParams[i].y, mix(uLightParams[i].y, 1.0, 0.25), cosA);
        }
        light += c * max(dot(n, l), 0.0) * att;
    }
    fragColor = vec4(albedo.rgb * light + vEmission.rgb, albedo.a);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Camera-facing quads and ribbons: positions already in world space.
inline constexpr const char* kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shared by the dynamic and the UI programs.
inline constexpr const char* kDynamicFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
    if (fragColor.a <= 0.002) discard;
}
)";

// UI quads: pixels with the origin bottom-left (uMatrix an orthographic
// projection of the screen), or canvas units (uMatrix canvas to clip space).
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

}  // namespace vk::shaders
