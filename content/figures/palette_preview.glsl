// Shows one picture with colour channels on a preview quad, in the material's own colours.
uniform sampler2D _MainTex;
uniform rgba _Color1 = (0, 0, 0, 0);
uniform rgba _Color2 = (0, 0, 0, 0);
uniform rgba _Color3 = (0, 0, 0, 0);
uniform rgba _Color4 = (0, 0, 0, 0);
uniform rgba _Color5 = (0, 0, 0, 0);
uniform rgba _Color6 = (0, 0, 0, 0);
uniform rgba _Color7 = (0, 0, 0, 0);
uniform rgba _Color8 = (0, 0, 0, 0);

// What a channel adds to the details, in which it is opaque black.
vec4 added(vec4 color) {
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
        color += mat4(added(_Color1), added(_Color2), added(_Color3), added(_Color4)) *
                 picture(_MainTex, uv + vec2(masks.x * sprite.x, 0.0));
    }
    if (masks.y != masks.x) {
        color += mat4(added(_Color5), added(_Color6), added(_Color7), added(_Color8)) *
                 picture(_MainTex, uv + vec2(masks.y * sprite.x, 0.0));
    }
    return color * v_color;
}
