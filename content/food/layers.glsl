// Up to three drinks, one above the other, under a surface that stays level. The picture is the inside of the glass.
uniform sampler2D _MainTex;
uniform sampler2D _OverlayTex;
uniform rgba _Color1 = (0, 0, 0, 0);
uniform rgba _Color2 = (0, 0, 0, 0);
uniform rgba _Color3 = (0, 0, 0, 0);
uniform rgba _ColorFloaters = (1, 1, 1, 1);
uniform float _Fill1 = 0;
uniform float _Fill2 = 0;
uniform float _FillFloaters = 0;
uniform float _Rot = 0;

vec4 shade() {
    vec2 uv = spriteUv();
    // The height above the lowest corner, from 0 to 1, measured straight up however the glass is turned.
    float aspect = length(vec2(dFdx(uv.y), dFdy(uv.y))) / length(vec2(dFdx(uv.x), dFdy(uv.x)));
    vec2 up = vec2(sin(_Rot) * aspect, cos(_Rot));
    float height = dot(uv - 0.5, up) / (abs(up.x) + abs(up.y)) + 0.5;
    float pixel = fwidth(height);

    // With two drinks the middle colour is their blend, and lies where they meet. With three it is a layer, whose top
    // is at the geometric mean of the two levels.
    float three = step(0.01, distance(_Color2, (_Color1 + _Color3) * 0.5));
    float upper = mix(_Fill1 + 0.02, sqrt(_Fill1 * _Fill2), three);
    float lower = mix(_Fill1 - 0.02, upper * 0.5, three);
    vec4 drink = mix(_Color1, _Color2, smoothstep(lower - 0.02, lower + 0.02, height));
    drink = mix(drink, _Color3, smoothstep(upper - 0.02, upper + 0.02, height));
    drink.rgb *= mix(1.0, 0.86, step(_Fill2 - 2.5 * pixel, height));
    vec4 color = premultiplied(drink) * clamp((_Fill2 - height) / pixel + 0.5, 0.0, 1.0);

    // Floaters gather under the surface, or on the bottom when there is no drink.
    float top = max(_Fill2, _FillFloaters * 0.4);
    float among = step(height, top) * step(top - _FillFloaters, height) * step(0.001, _FillFloaters);
    vec4 floaters = picture(_OverlayTex, mapped(_OverlayTexMap, uv)) * premultiplied(_ColorFloaters) * among;
    return (floaters + color * (1.0 - floaters.a)) * picture(_MainTex, v_uv).a * v_color.a;
}
