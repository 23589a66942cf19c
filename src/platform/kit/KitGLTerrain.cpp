// The terrain's program: the ground is lit at its vertices (the sun, the
// ambient colour, the point lights, the sun's highlight and the fog), so
// that a pixel of ground costs a texture read and a few products. The
// ground fills most of the screen, and on a software rasteriser the
// world program's per-pixel lighting (a normal map, the highlight's power,
// the fog) cost most of a frame; the grid's vertices stand 128 units apart,
// close enough for the light to vary smoothly over a tile.

#include "platform/kit/KitGLShared.h"

namespace kit
{

const char* const kTerrainVertex = VX_KIT_MESH_VERTEX_HEAD R"(uniform vec4 uTint;
uniform vec2 uSpecular;
)" VX_KIT_FRAME_LIGHT_UNIFORMS R"(uniform vec2 uFogRange;
out vec2 vUv;
out vec4 vColor;
out vec4 vHighlight;
#ifdef NORMAL_MAP
// the sun's direction in the frame of the tangent, the bitangent and the
// normal (turned over with a mirrored texture), whether the map is read,
// and the light without the sun
out vec4 vSun;
out vec3 vLight;
#endif
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uModel) * aNormal);
    vec3 toEye = uEye - world.xyz;
    // both sides of the ground are lit, whichever way it winds
    if (dot(n, toEye) < 0.0)
        n = -n;
#ifdef NORMAL_MAP
    vec3 t = mat3(uModel) * aTangent;
    t -= n * dot(n, t);
    float mapped = dot(t, t) > 1e-8 ? 1.0 : 0.0;
    t = mapped > 0.0 ? normalize(t) : vec3(0.0);
    vec2 turn = vec2(1.0) - 2.0 * uMirror;
    vSun = vec4(dot(t, uSunDirection) * turn.x, dot(cross(n, t), uSunDirection) * turn.y,
                dot(n, uSunDirection), mapped);
    vec3 light = uAmbient;
#else
    vec3 light = uAmbient + uSunColor * max(dot(n, uSunDirection), 0.0);
#endif
    for (int i = 0; i < uPointCount; ++i)
    {
        vec3 toLight = uPointPosition[i].xyz - world.xyz;
        float d = length(toLight);
        float fade = clamp(1.0 - d / max(uPointPosition[i].w, 0.0001), 0.0, 1.0);
        light += uPointColor[i] * fade * max(dot(n, toLight / max(d, 0.0001)), 0.0);
    }
    // the light adds up to the ground's own colour at most
    vColor = aColor * uTint;
#ifdef NORMAL_MAP
    vLight = light;
#else
    vColor.rgb *= min(light, vec3(1.0));
#endif
    // the sun's highlight, scaled by the texture's alpha in the fragment
    vec3 highlight = vec3(0.0);
    if (uSpecular.y > 0.0)
    {
        vec3 h = normalize(uSunDirection + normalize(toEye));
        highlight = uSunColor * pow(max(dot(n, h), 0.0), max(uSpecular.x, 1.0)) * uSpecular.y;
    }
    float fog = 0.0;
    if (uFog != 0)
    {
        float depth = dot(-toEye, uForward);
        fog = clamp((depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    }
    vHighlight = vec4(highlight, fog);
    vUv = mix(aUv, vec2(1.0) - aUv, uMirror);
    gl_Position = uViewProjection * world;
}
)";

const char* const kTerrainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vHighlight;
#ifdef NORMAL_MAP
in vec4 vSun;
in vec3 vLight;
uniform sampler2D uNormalMap;
uniform vec3 uSunColor;
#endif
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main()
{
    vec4 texel = texture(uTexture, vUv);
    vec4 color = texel * vColor;
#ifdef NORMAL_MAP
    // the sun on the normal of the map
    vec3 m = mix(vec3(0.0, 0.0, 1.0), normalize(texture(uNormalMap, vUv).xyz * 2.0 - 1.0), vSun.w);
    color.rgb *= min(vLight + uSunColor * max(dot(m, vSun.xyz), 0.0), vec3(1.0));
#endif
    color.rgb += vHighlight.rgb * texel.a;
    color.rgb = mix(color.rgb, uFogColor, vHighlight.a);
    fragColor = color;
}
)";

} // namespace kit
