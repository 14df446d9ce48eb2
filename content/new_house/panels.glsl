// The wainscot's panels: a lighter face inset in each stretch of board, with a darker groove around it. Across, the
// panels follow the world, so they keep their size however wide a wall is made. Up, they are measured from the floor
// line of the storey that the pixel is on: storeys stand 7.8 apart, and the ground floor's line is at y = -1.8.
uniform rgba _Color = (0.78, 0.91, 0.85, 1);
uniform rgba _Color2 = (0.69, 0.86, 0.78, 1);
uniform float _Period = 1.3;

vec4 shade() {
    float x = fract(v_world.x / _Period);
    float ex = fwidth(v_world.x / _Period);
    float h = mod(v_world.y + 1.8, 7.8);
    float ey = fwidth(v_world.y);
    float across = smoothstep(0.07 - ex, 0.07 + ex, x) * (1.0 - smoothstep(0.93 - ex, 0.93 + ex, x));
    float up = smoothstep(0.46 - ey, 0.46 + ey, h) * (1.0 - smoothstep(1.5 - ey, 1.5 + ey, h));
    return premultiplied(mix(_Color2, _Color, across * up));
}
