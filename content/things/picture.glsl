// A picture shown on a mesh, such as a toy's screen or a printed drawing, drawn as a sprite is. An outline draws the
// mesh's shape all in `_ColorOverlay` by its alpha.
uniform sampler2D _MainTex;
uniform rgba _Color = (1, 1, 1, 1);
uniform rgba _ColorOverlay = (1, 1, 1, 0);

vec4 shade() {
    vec4 color = pictureOrBlank(_MainTex, v_uv) * v_color * premultiplied(_Color);
    color.rgb = mix(color.rgb, _ColorOverlay.rgb * color.a, _ColorOverlay.a);
    return color;
}
