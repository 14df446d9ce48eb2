// A wall's or a floor's paint: its picture repeated across the surface, its light parts tinted with the first colour
// and its dark parts with the second. While new paint spreads over the surface with the same id, that paint shows only
// within the spread's circle. A paper whose picture runs straight up (`_Upright`) is read along one line of it, so that
// no seam shows where the picture repeats upwards. A banded paint (`_Banded`) shows below the line at `_BandV` in its v
// the same picture a shade deeper, tinted with the second colour: the band ends where the paint's lower outline does.
// Vertices whose third coordinate is not zero bring the two colours themselves, in channels 1 and 2, and in channel 3
// where the picture lies on the page that the material draws whole, so that surfaces whose pictures share a page share
// a draw call whatever their colours.
uniform sampler2D _MainTex;
uniform rgba _Color1 = (1, 1, 1, 1);
uniform rgba _Color2 = (0.8, 0.8, 0.8, 1);
uniform rgba _ColorOverlay = (1, 1, 1, 0);
uniform int _ColorOverlayTransparent = 0;
uniform float _Upright = 0;
uniform int _Banded = 0;
uniform float _BandV = 1.65;
uniform int _PaintId = -2;
uniform int _PaintIdGlobal = -1;
uniform float _PaintRadius = 0;
uniform vec4 _PaintWorldPos = (0, 0, 0, 0);

vec4 shade() {
    bool given = v_bits0.z != 0u;
    vec4 place = given ? uintBitsToFloat(v_bits3) : vec4(1.0, 1.0, 0.0, 0.0);
    vec4 first = given ? uintBitsToFloat(v_bits1) : _Color1;
    vec4 second = given ? uintBitsToFloat(v_bits2) : _Color2;
    // The coordinates arrive placed on the picture's page; the pattern repeats in the picture's own, wherever it lies.
    vec2 own = (v_uv - _MainTexMap.zw) / _MainTexMap.xy;
    vec2 uv = fract(own);
    uv.y = mix(uv.y, 0.5, _Upright);
    float shade = picture(_MainTex, mapped(_MainTexMap, mapped(place, uv))).r;
    float lower = float(_Banded) * (1.0 - step(_BandV, own.y));
    vec4 color = mix(mix(second, first, shade), mix(second * vec4(0.9, 0.9, 0.9, 1.0), second, shade), lower);
    color.rgb = mix(color.rgb, _ColorOverlay.rgb, _ColorOverlay.a);
    float spreading = float(_PaintId == _PaintIdGlobal);
    float inside = 1.0 - smoothstep(_PaintRadius - 0.05, _PaintRadius, distance(v_world, _PaintWorldPos.xy));
    return premultiplied(color) * mix(1.0, inside, spreading);
}
