// A copy of a picture in one flat colour, set around the picture as its outline.
uniform sampler2D _MainTex;
uniform rgba _Color = (1, 1, 1, 1);

vec4 shade() {
    return v_color * premultiplied(_Color) * picture(_MainTex, v_uv).a;
}
