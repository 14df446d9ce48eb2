// A piece of furniture's cloth or wood: its picture drawn once across the surface, in grey. White takes the first
// colour of the palette entry, middle grey the second, and black the ink of the outlines, so that the shape and its
// shading stay whatever colour is chosen. Where the picture is clear nothing is drawn. The picture is drawn once, so
// its coordinates come already placed in the atlas. Vertices whose third coordinate is not zero bring the two colours
// themselves, in channels 1 and 2, and in channel 3 where the picture lies on the page that the material draws whole,
// so that pieces of furniture whose pictures share a page share a draw call whatever their colours.
uniform sampler2D _MainTex;
uniform rgba _Color1 = (1, 1, 1, 1);
uniform rgba _Color2 = (0.8, 0.8, 0.8, 1);
uniform rgba _Ink = (0.29, 0.208, 0.282, 1);
uniform rgba _ColorOverlay = (1, 1, 1, 0);
uniform int _ColorOverlayTransparent = 0;
uniform int _PaintId = -2;
uniform int _PaintIdGlobal = -1;
uniform float _PaintRadius = 0;
uniform vec4 _PaintWorldPos = (0, 0, 0, 0);

vec4 shade() {
    bool given = v_bits0.z != 0u;
    vec4 place = given ? uintBitsToFloat(v_bits3) : vec4(1.0, 1.0, 0.0, 0.0);
    vec4 texel = picture(_MainTex, mapped(place, v_uv));
    float grey = texel.a > 0.0 ? texel.r / texel.a : 0.0;
    vec4 first = given ? uintBitsToFloat(v_bits1) : _Color1;
    vec4 second = given ? uintBitsToFloat(v_bits2) : _Color2;
    vec4 cloth = mix(second, first, clamp(grey * 2.0 - 1.0, 0.0, 1.0));
    vec4 color = mix(_Ink, cloth, clamp(grey * 2.0, 0.0, 1.0));
    color.rgb = mix(color.rgb, _ColorOverlay.rgb, _ColorOverlay.a);
    color.a = texel.a;
    return premultiplied(color);
}
