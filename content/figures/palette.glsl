// Colours a picture's channels from the palette texture. src/game/figures/palette_attachments.h lists what each vertex says.
// An outline draws the figure's shape all in `_ColorOverlay` by its alpha.
uniform sampler2D _MainTex;
uniform sampler2D _MainTex2;
uniform sampler2D _MainTex3;
uniform sampler2D _MainTex4;
uniform sampler2D _PaletteTex;
uniform rgba _ColorOverlay = (1, 1, 1, 0);

uvec3 unpacked(uint bits) {
    return uvec3(bits & 2047u, (bits >> 11) & 2047u, bits >> 22);
}

vec4 area(uint page, vec2 uv) {
    if (page == 0u) return picture(_MainTex, uv);
    if (page == 1u) return picture(_MainTex2, uv);
    if (page == 2u) return picture(_MainTex3, uv);
    return picture(_MainTex4, uv);
}

// What a channel adds to the details, in which it is opaque black.
vec4 added(uint index) {
    vec4 color = index == 0u ? vec4(1.0) : texelFetch(_PaletteTex, ivec2(index & 127u, index >> 7), 0);
    return vec4(color.rgb * color.a, color.a - 1.0);
}

vec4 shade() {
    vec4 sprite = uintBitsToFloat(v_bits1);
    vec2 masks = uintBitsToFloat(v_bits2.xy) * sprite.x;
    uvec3 a = unpacked(v_bits3.x), b = unpacked(v_bits2.z), c = unpacked(v_bits2.w);
    vec2 uv = sprite.zw + v_uv * sprite.xy;

    vec4 color = area(a.z, uv);
    if (masks.x != 0.0) {
        color += mat4(added(a.x), added(a.y), added(b.x), added(b.y)) * area(a.z, uv + vec2(masks.x, 0.0));
    }
    if (masks.y != masks.x) {
        color += mat4(added(b.z), added(c.x), added(c.y), added(c.z)) * area(a.z, uv + vec2(masks.y, 0.0));
    }
    color *= v_color;
    color.rgb = mix(color.rgb, _ColorOverlay.rgb * color.a, _ColorOverlay.a);
    return color;
}
