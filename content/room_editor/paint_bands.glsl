// The banded wall paint: its picture in the two colours of its palette entry above the band line, and below it the
// same picture a shade deeper, tinted with the second colour. The line lies at `_BandV` in the paint's v, where the
// paint's lower band outline ends. The picture runs straight up, so it is read along one line of it. New paint
// spreading over the surface shows as in the plain paint.
uniform sampler2D _MainTex;
uniform rgba _Color1 = (1, 1, 1, 1);
uniform rgba _Color2 = (0.8, 0.8, 0.8, 1);
uniform rgba _ColorOverlay = (1, 1, 1, 0);
uniform int _ColorOverlayTransparent = 0;
uniform float _UvMulti = 1;
uniform float _AspectRatio = 1;
uniform float _BandV = 1.65;
uniform int _PaintId = -2;
uniform int _PaintIdGlobal = -1;
uniform float _PaintRadius = 0;
uniform vec4 _PaintWorldPos = (0, 0, 0, 0);

vec4 shade() {
    float shade = picture(_MainTex, mapped(_MainTexMap, vec2(fract(v_uv.x), 0.5))).r;
    float lower = 1.0 - step(_BandV, v_uv.y);
    vec4 upperColor = mix(_Color2, _Color1, shade);
    vec4 lowerColor = mix(_Color2 * vec4(0.9, 0.9, 0.9, 1.0), _Color2, shade);
    vec4 color = mix(upperColor, lowerColor, lower);
    color.rgb = mix(color.rgb, _ColorOverlay.rgb, _ColorOverlay.a);
    float spreading = float(_PaintId == _PaintIdGlobal);
    float inside = 1.0 - smoothstep(_PaintRadius - 0.05, _PaintRadius, distance(v_world, _PaintWorldPos.xy));
    return premultiplied(color) * mix(1.0, inside, spreading);
}
