// The dim of a tutorial, clear inside its holes. Each hole is a band of a radius around a segment, whose ends are
// given in the world as (x, y, x, y); the radii of holes 0 to 3 and 4 to 7 are the parts of the two radius vectors.
uniform sampler2D _MainTex;
uniform int _HoleCount = 0;
uniform vec4 _Hole0 = (0, 0, 0, 0);
uniform vec4 _Hole1 = (0, 0, 0, 0);
uniform vec4 _Hole2 = (0, 0, 0, 0);
uniform vec4 _Hole3 = (0, 0, 0, 0);
uniform vec4 _Hole4 = (0, 0, 0, 0);
uniform vec4 _Hole5 = (0, 0, 0, 0);
uniform vec4 _Hole6 = (0, 0, 0, 0);
uniform vec4 _Hole7 = (0, 0, 0, 0);
uniform vec4 _HoleRadii0 = (0, 0, 0, 0);
uniform vec4 _HoleRadii1 = (0, 0, 0, 0);
uniform float _Softness = 0;

// 0 inside the hole, 1 outside it, with a soft edge inwards.
float outside(vec4 hole, float radius) {
    vec2 along = hole.zw - hole.xy;
    float length2 = dot(along, along);
    float t = length2 > 0.0 ? clamp(dot(v_world - hole.xy, along) / length2, 0.0, 1.0) : 0.0;
    float distance = length(v_world - (hole.xy + t * along));
    return smoothstep(radius - _Softness, radius, distance);
}

vec4 shade() {
    float dim = 1.0;
    if (_HoleCount > 0) { dim = min(dim, outside(_Hole0, _HoleRadii0.x)); }
    if (_HoleCount > 1) { dim = min(dim, outside(_Hole1, _HoleRadii0.y)); }
    if (_HoleCount > 2) { dim = min(dim, outside(_Hole2, _HoleRadii0.z)); }
    if (_HoleCount > 3) { dim = min(dim, outside(_Hole3, _HoleRadii0.w)); }
    if (_HoleCount > 4) { dim = min(dim, outside(_Hole4, _HoleRadii1.x)); }
    if (_HoleCount > 5) { dim = min(dim, outside(_Hole5, _HoleRadii1.y)); }
    if (_HoleCount > 6) { dim = min(dim, outside(_Hole6, _HoleRadii1.z)); }
    if (_HoleCount > 7) { dim = min(dim, outside(_Hole7, _HoleRadii1.w)); }
    return picture(_MainTex, v_uv) * v_color * dim;
}
