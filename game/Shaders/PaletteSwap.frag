#version 110
// The texture times the vertex colour, as the fixed-function pipeline draws
// it, except that a texel whose colour matches source colour i (i below
// uTotalColors) takes destination colour i. Alpha comes from the texel.
uniform sampler2D uTexture;
uniform int uTotalColors;
uniform vec4 uSrcColor[32];
uniform vec4 uDstColor[32];

void main()
{
    vec4 texel = texture2D(uTexture, gl_TexCoord[0].st);
    vec3 rgb = texel.rgb;
    for (int i = 0; i < 32; i++)
    {
        if (i >= uTotalColors) break;
        // Half a step of an 8-bit channel either way counts as a match.
        if (all(lessThan(abs(texel.rgb - uSrcColor[i].rgb), vec3(0.5 / 255.0))))
        {
            rgb = uDstColor[i].rgb;
            break;
        }
    }
    gl_FragColor = vec4(rgb, texel.a) * gl_Color;
}
