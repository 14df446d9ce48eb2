// Shows one picture with colour channels on a preview quad. Its eight colours come with its vertices, a byte each of
// red, green, blue and alpha from the lowest up, so that previews of one page can share a draw call. An outline draws
// the preview's shape all in `_ColorOverlay` by its alpha.
uniform sampler2D _MainTex;
uniform rgba _ColorOverlay = (1, 1, 1, 0);

vec4 unpackedColor(uint bits) {
    return vec4(bits & 255u, (bits >> 8) & 255u, (bits >> 16) & 255u, bits >> 24) / 255.0;
}

// What a channel adds to the details, in which it is opaque black.
vec4 added(uint bits) {
    vec4 color = unpackedColor(bits);
    return color.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(color.rgb * color.a, color.a - 1.0);
}

vec4 shade() {
    vec4 sprite = uintBitsToFloat(v_bits1);
    vec2 masks = uintBitsToFloat(v_bits2.xy);
    // The quad's coordinates run from right to left.
    float detailsEnd = masks.x == 0.0 ? 1.0 : masks.x;
    vec2 uv = sprite.zw + vec2(detailsEnd - v_uv.x, v_uv.y) * sprite.xy;

    vec4 color = picture(_MainTex, uv);
    if (masks.x != 0.0) {
        color += mat4(added(v_bits2.z), added(v_bits2.w), added(v_bits3.x), added(v_bits3.y)) *
                 picture(_MainTex, uv + vec2(masks.x * sprite.x, 0.0));
    }
    if (masks.y != masks.x) {
        color += mat4(added(v_bits3.z), added(v_bits3.w), added(v_bits0.z), added(v_bits0.w)) *
                 picture(_MainTex, uv + vec2(masks.y * sprite.x, 0.0));
    }
    color *= v_color;
    color.rgb = mix(color.rgb, _ColorOverlay.rgb * color.a, _ColorOverlay.a);
    return color;
}
