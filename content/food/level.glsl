// One drink, up to a level. The picture is the inside of the container.
uniform sampler2D _MainTex;
uniform rgba _Color = (0, 0, 0, 0);
uniform float _Cutoff = 0;

vec4 shade() {
    return picture(_MainTex, v_uv) * v_color * premultiplied(_Color) * step(spriteUv().y, _Cutoff);
}
