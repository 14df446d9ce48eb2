// Wallpaper for the new house: soft upright stripes of two tones, laid out in the world so that they keep their width
// however wide a piece of wall is made.
uniform rgba _Color = (1, 0.945, 0.84, 1);
uniform rgba _Color2 = (0.99, 0.9, 0.75, 1);
uniform float _Period = 0.52;

vec4 shade() {
    float x = fract(v_world.x / _Period);
    float edge = fwidth(v_world.x / _Period);
    float stripe = smoothstep(0.5 - edge, 0.5 + edge, x) * (1.0 - smoothstep(1.0 - edge, 1.0, x));
    return premultiplied(mix(_Color, _Color2, stripe));
}
